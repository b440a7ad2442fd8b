#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The first steps of the launch, before the version check: the consent panel stays up until the
// player agrees (no SDK starts before), then the device identifier is asked for and the SDKs
// start. The launch needs an identifier to go on; one that does not arrive in time is replaced
// by the fallback, so the launch never waits for ever.
class LaunchGate {
public:
    static constexpr float kIdentifierWaitSeconds = 5.0f;

    struct Hooks {
        std::function<bool()> isAgreePolicy;
        std::function<void()> showConsent;
        std::function<void(std::function<void(const std::string&)>)> requestIdentifier;
        std::function<void()> initSdks;
        std::function<std::string()> fallbackIdentifier;
    };
    enum class Stage { Consent, Identifier, Done };

    explicit LaunchGate(Hooks hooks) : hooks_(std::move(hooks)) {}

    // One frame of the gate; the first call shows the consent panel when there is no consent.
    void Step(float unscaledDeltaSeconds);
    Stage stage() const { return stage_; }
    // The identifier the launch goes on with; nullopt until there is one.
    const std::optional<std::string>& identifier() const { return answer_->identifier; }

private:
    Hooks hooks_;
    Stage stage_ = Stage::Consent;
    bool consentShown_ = false;
    bool started_ = false;
    float waited_ = 0;
    // Shared with the identifier callback, which may come after the gate is gone.
    struct Answer {
        bool open = true;
        std::optional<std::string> identifier;
    };
    std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
};
