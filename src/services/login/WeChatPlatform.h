#pragma once

#include "platform/core/Component.h"
#include "services/login/LoginKeys.h"
#include "services/login/SocialUsers.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class PreferenceStore;
class WeChatBridge;
}  // namespace platform

namespace SNS {

// The scene object the WeChat bridge answers to, with the one pending login. A result answers
// that login exactly once: with success for the code "0", with failure for any other code, for
// a text that lacks the ';' between code and payload, and for an oversized one.
class WeChatHostObject : public platform::Component {
public:
    using LoginAction = std::function<void(const std::string& code, const std::string& payload)>;
    static constexpr std::size_t kMaxResultBytes = 16 * 1024;
    static LoginAction onWechatLoginAction;

    static void InitHostObject();
    // A login still pending is answered as failed when another takes its place.
    static void SetLoginCallBack(LoginAction action);
    static void WXLoginCallback(const std::string& response);

protected:
    void OnDestroy() override;
};

// Login through the WeChat app. The script obtains the account from the game server with the
// login's payload and reports it with DealOpenId. Open ids and payloads are never logged.
class WeChatPlatform final : public IPlatformImpl {
public:
    static constexpr const char* WeChatOpenIdKey = "WeChatUserId";
    static constexpr const char* WeChatNameKey = "WeChatUserName";

    WeChatPlatform(PreferenceSource preferences, platform::WeChatBridge* bridge)
        : preferences_(std::move(preferences)), weChatAndroid(bridge) {}

    std::shared_ptr<IUser> User() const override { return user; }
    bool IsLoginIn() const override { return isLoginIn; }
    bool IsInitialized() const override { return isInitialized; }
    bool IsCurrentPlatformSupported() const override;
    void Init() override;
    void AutoLogin() override {}
    // Without the bridge the login fails at once.
    void Login(LoginCallback callback) override;
    void Logout(LogoutCallback callback) override;
    void Share(const std::string&, const std::string&, const std::string&, const std::string&, ShareCallback) override {}
    void LoadFriendsInGame(FriendsCallback) override {}
    // An empty open id logs nobody in.
    void DealOpenId(const std::string& openId, const std::string& Name);

private:

    PreferenceSource preferences_;
    platform::WeChatBridge* weChatAndroid;
    bool isLoginIn = false;
    bool isInitialized = false;
    std::shared_ptr<WeChatUser> user;
    std::string storedopenId;
    std::string storedName;
};

}  // namespace SNS
