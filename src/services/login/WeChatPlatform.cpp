/*
 * Carries a login to the WeChat app and its result back. Login puts an action into a static slot
 * and then asks the bridge; the bridge answers through WXLoginCallback, which splits the text into
 * code and payload and runs the action. A successful result does not yet log the player in: that
 * happens when DealOpenId receives the account, or when Init finds a stored open id. The slot
 * holds one login at a time, shared by the whole program.
 */
#include "services/login/WeChatPlatform.h"

#include "app/root/Log.h"
#include "services/login/LoginKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/WeChatBridge.h"
#include "platform/storage/PreferenceStore.h"

namespace SNS {

WeChatHostObject::LoginAction WeChatHostObject::onWechatLoginAction;

void WeChatHostObject::InitHostObject() {
    // Looking the host up by name makes repeated calls harmless: the second one finds the first
    // one's object and leaves it alone.
    if (platform::GameObject::Find("WeChatHostObject")) return;
    platform::GameObject* host = platform::GameObject::Create("WeChatHostObject");
    host->AddComponent<WeChatHostObject>();
    platform::GameObject::DontDestroyOnLoad(host);
}

void WeChatHostObject::SetLoginCallBack(LoginAction action) {
    // The new action is in the slot before the old one is answered. The other way round, a login
    // started from inside the old callback would be overwritten without an answer.
    LoginAction superseded = std::move(onWechatLoginAction);
    onWechatLoginAction = std::move(action);
    if (superseded) superseded(std::to_string(static_cast<int>(WXLoginState::Other)), {});
}

void WeChatHostObject::WXLoginCallback(const std::string& response) {
    LoginAction action = std::move(onWechatLoginAction);
    // A moved-from std::function has no guaranteed state, so the slot is emptied explicitly. Doing
    // it before the action runs lets the callback start another login, and a repeated result finds
    // nothing to answer.
    onWechatLoginAction = nullptr;
    const std::size_t separator = response.size() > kMaxResultBytes ? std::string::npos : response.find(';');
    if (separator == std::string::npos) {
        Log::LogWarning("[WeChat] login result without a code separator, or too large, refused");
        if (action) action(std::to_string(static_cast<int>(WXLoginState::Other)), {});
        return;
    }
    // The payload ends at a second ';' or at the end of the text. "0;abc;xyz" has its separators
    // at 1 and 5, giving code "0" and 5 - 1 - 1 = 3 characters, "abc"; "-2;" gives an empty
    // payload.
    const std::size_t payloadEnd = response.find(';', separator + 1);
    const std::string code = response.substr(0, separator);
    const std::string payload = response.substr(separator + 1, payloadEnd == std::string::npos
                                                                   ? std::string::npos
                                                                   : payloadEnd - separator - 1);
    if (action) action(code, payload);
}

void WeChatHostObject::OnDestroy() { onWechatLoginAction = nullptr; }

bool WeChatPlatform::IsCurrentPlatformSupported() const { return weChatAndroid && weChatAndroid->IsWeChatInstall(); }

void WeChatPlatform::Init() {
    WeChatHostObject::InitHostObject();
    if (weChatAndroid) {
        weChatAndroid->InitWeChatSDK();
        // The receiver is a static function, so it does not depend on the lifetime of this
        // platform or of the host object.
        weChatAndroid->SetResultReceiver(&WeChatHostObject::WXLoginCallback);
    }
    // Reached without a bridge as well, so a stored login is restored even where a new one cannot
    // be made.
    const auto preferences = preferences_ ? preferences_() : nullptr;
    if (preferences && preferences->HasKey(WeChatOpenIdKey)) {
        storedopenId = preferences->GetString(WeChatOpenIdKey);
        storedName = preferences->GetString(WeChatNameKey);
        user = std::make_shared<WeChatUser>(storedopenId, storedName);
        isLoginIn = true;
    }
    isInitialized = true;
}

void WeChatPlatform::Login(LoginCallback callback) {
    if (!weChatAndroid) {
        if (callback) callback(false, {});
        return;
    }
    // The action is in place before the bridge is asked, so an answer can never come too early.
    WeChatHostObject::SetLoginCallBack([callback](const std::string& code, const std::string& payload) {
        // The lambda captures the callback and not the platform, so a late result does not touch a
        // platform that is gone.
        if (callback) callback(code == "0", payload);
    });
    weChatAndroid->Login();
}

void WeChatPlatform::DealOpenId(const std::string& openId, const std::string& Name) {
    if (openId.empty()) {
        Log::LogWarning("[WeChat] an account without an open id does not log in");
        return;
    }
    isLoginIn = true;
    storedopenId = openId;
    StoreLoginKey(preferences_, WeChatOpenIdKey, openId);
    if (!Name.empty()) {
        storedName = Name;
        StoreLoginKey(preferences_, WeChatNameKey, Name);
    }
    user = std::make_shared<WeChatUser>(openId, Name);
}

void WeChatPlatform::Logout(LogoutCallback callback) {
    user = nullptr;
    isLoginIn = false;
    ForgetLoginKey(preferences_, WeChatOpenIdKey);
    ForgetLoginKey(preferences_, WeChatNameKey);
    storedopenId.clear();
    storedName.clear();
    if (callback) callback(true);
}

}  // namespace SNS
