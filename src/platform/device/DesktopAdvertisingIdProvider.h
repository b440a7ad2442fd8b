#pragma once

#include "platform/device/AdvertisingIdProvider.h"
#include "platform/device/CallRecorder.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

// The desktop stand-in: the advertising identifier is a random UUID made on the first request
// and kept in "<data folder>/device/advertising-id", so every run supplies the same one.
// Tests can script the answer, refuse requests, or hold answers back and deliver them later.
class DesktopAdvertisingIdProvider final : public AdvertisingIdProvider {
public:
    explicit DesktopAdvertisingIdProvider(std::filesystem::path dataDir);

    bool requestAdvertisingId(Callback callback) override;

    // Scripting for tests.
    void setScriptedAnswer(std::optional<AdvertisingIdAnswer> answer) { scriptedAnswer_ = std::move(answer); }
    void setAcceptsRequests(bool accepts) { acceptsRequests_ = accepts; }
    void setHoldAnswers(bool hold) { holdAnswers_ = hold; }
    // Answers every held request, oldest first; returns how many were answered.
    std::size_t deliverHeldAnswers();
    std::size_t heldRequestCount() const { return held_.size(); }
    const CallRecorder& recorder() const { return recorder_; }

    std::filesystem::path identifierFile() const;

private:
    AdvertisingIdAnswer answer();

    std::filesystem::path dataDir_;
    std::optional<AdvertisingIdAnswer> scriptedAnswer_;
    bool acceptsRequests_ = true;
    bool holdAnswers_ = false;
    std::vector<Callback> held_;
    CallRecorder recorder_;
};

} // namespace platform
