#pragma once

#include "platform/device/CallRecorder.h"
#include "platform/device/NativeShare.h"

#include <optional>

namespace platform {

// The desktop stand-in: keeps the last share as the share sheet would show it; the player's
// answer is up to the test (or never comes).
class DesktopNativeShare final : public NativeShare {
public:
    struct Share {
        std::string activityTitle;
        std::string text;
        std::string url;
        std::string imagePath;
    };

    void ShareMsg(const std::string& activityTitle, const std::string& text, const std::string& url,
                  const std::string& imagePath) override;
    void SetResultReceiver(ResultReceiver receiver) override { receiver_ = std::move(receiver); }

    // The player shared, or cancelled, with the platform's result text.
    void answer(bool shared, const std::string& result);
    const std::optional<Share>& lastShare() const { return last_; }
    const CallRecorder& recorder() const { return recorder_; }

private:
    std::optional<Share> last_;
    ResultReceiver receiver_;
    CallRecorder recorder_;
};

}  // namespace platform
