#pragma once

namespace platform {

enum class ConsentState { NotAsked, Agreed, Refused };

// The player's answer to the privacy policy, kept by the platform across runs.
// There is no consent until the player agrees.
class PrivacyConsent {
public:
    virtual ~PrivacyConsent() = default;

    virtual ConsentState state() = 0;
    bool isAgreed() { return state() == ConsentState::Agreed; }
    // Records the player's answer (agreed or refused); it replaces an earlier one.
    virtual void setAgreed(bool agreed) = 0;
};

} // namespace platform
