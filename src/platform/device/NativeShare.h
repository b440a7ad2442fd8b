#pragma once

#include <functional>
#include <string>

namespace platform {

// The phone's share sheet: shares a text, a link and a picture; the player's choice comes back
// later as a result text to the receiver, as shared or cancelled.
class NativeShare {
public:
    using ResultReceiver = std::function<void(bool shared, const std::string& result)>;

    virtual ~NativeShare() = default;
    virtual void ShareMsg(const std::string& activityTitle, const std::string& text, const std::string& url,
                          const std::string& imagePath) = 0;
    virtual void SetResultReceiver(ResultReceiver receiver) = 0;
};

}  // namespace platform
