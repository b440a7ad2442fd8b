#pragma once

#include <functional>
#include <string>

namespace platform {

// The phone's WeChat bridge: starts its SDK and asks the WeChat app for a login. The result
// comes back later as one text, the result code, ';' and a payload, to the receiver set here.
class WeChatBridge {
public:
    using ResultReceiver = std::function<void(const std::string& result)>;

    virtual ~WeChatBridge() = default;
    virtual void InitWeChatSDK() = 0;
    virtual void Login() = 0;
    virtual bool IsWeChatInstall() = 0;
    virtual void SetResultReceiver(ResultReceiver receiver) = 0;
};

}  // namespace platform
