#pragma once

#include "platform/device/CallRecorder.h"
#include "platform/device/WeChatBridge.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The desktop stand-in: WeChat is not installed unless a test says so. A login gets the scripted
// answer (none by default), held until deliverPending(), the way the phone answers later.
class DesktopWeChatBridge final : public WeChatBridge {
public:
    void InitWeChatSDK() override { recorder_.record("InitWeChatSDK"); }
    void Login() override;
    bool IsWeChatInstall() override { return installed_; }
    void SetResultReceiver(ResultReceiver receiver) override { receiver_ = std::move(receiver); }

    void setInstalled(bool installed) { installed_ = installed; }
    // The result text the next logins get ("0;code", "-2;", ...); nothing: no answer.
    void setScriptedResult(std::optional<std::string> result) { scripted_ = std::move(result); }
    // Sends the held answers; returns how many.
    std::size_t deliverPending();
    // Sends any text at once, as the phone side could.
    void deliver(const std::string& result);
    const CallRecorder& recorder() const { return recorder_; }

private:
    bool installed_ = false;
    std::optional<std::string> scripted_;
    std::vector<std::string> pending_;
    ResultReceiver receiver_;
    CallRecorder recorder_;
};

}  // namespace platform
