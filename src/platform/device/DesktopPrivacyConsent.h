#pragma once

#include "platform/device/CallRecorder.h"
#include "platform/device/PrivacyConsent.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// The desktop stand-in: the answer is kept in "<data folder>/device/privacy-consent".
// A missing or unreadable file means the player has not agreed.
class DesktopPrivacyConsent final : public PrivacyConsent {
public:
    explicit DesktopPrivacyConsent(std::filesystem::path dataDir);

    ConsentState state() override;
    void setAgreed(bool agreed) override;

    // For tests: every answer recorded through setAgreed, in order.
    const std::vector<bool>& recordedAnswers() const { return recordedAnswers_; }
    const CallRecorder& recorder() const { return recorder_; }
    std::filesystem::path consentFile() const;

private:
    std::filesystem::path dataDir_;
    std::optional<ConsentState> known_;  // read once: the launch asks every frame
    std::vector<bool> recordedAnswers_;
    CallRecorder recorder_;
};

} // namespace platform
