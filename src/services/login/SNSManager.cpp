/*
 * Keeps the login implementations by kind and passes calls on to the one asked for. Awake
 * registers the phone login before WeChat, and FirstLoggedIn walks the kinds in that order, so the
 * phone login supplies the current type, id and token when both are active. RegisterPlatform
 * creates an implementation and initializes it, which is when a stored login comes back. A call
 * for a kind without an implementation does nothing, and its callback is not run.
 */
#include "services/login/SNSManager.h"

#include "app/root/Log.h"
#include "app/storage/PlayerPrefs.h"
#include "platform/core/Engine.h"
#include "platform/device/WeChatBridge.h"

namespace SNS {

void SNSManager::Awake() {
    RegisterPlatform(Platform::mobliephone);
    RegisterPlatform(Platform::wechat);
}

void SNSManager::RegisterPlatform(Platform platform) {
    // The kind is listed before it is known to have an implementation, so the list can name kinds
    // that the map lacks.
    supportedPlatforms.push_back(platform);
    // The app's one preference store.
    PreferenceSource preferences = [] { return PlayerPrefs::Store(); };
    std::shared_ptr<IPlatformImpl> impl;
    switch (platform) {
    case Platform::mobliephone: impl = std::make_shared<MobilePhonePlatform>(preferences); break;
    case Platform::wechat:
        // The bridge may be null here; WeChatPlatform tests for that before using it.
        impl = std::make_shared<WeChatPlatform>(preferences, engine().service<platform::WeChatBridge>());
        break;
    case Platform::facebook:
    case Platform::apple:
    case Platform::wechatweb: return;
    default: Log::LogError("[SNS] unsurpport platform: " + std::to_string(static_cast<int>(platform))); return;
    }
    platforms[platform] = impl;
    impl->Init();
}

std::shared_ptr<IPlatformImpl> SNSManager::GetPlatformImpl(Platform platform) const {
    auto found = platforms.find(platform);
    return found == platforms.end() ? nullptr : found->second;
}

std::shared_ptr<MobilePhonePlatform> SNSManager::MobilePhoneImpl() const {
    // Casting a null pointer gives null, so an unregistered kind needs no test of its own.
    return std::dynamic_pointer_cast<MobilePhonePlatform>(GetPlatformImpl(Platform::mobliephone));
}

std::shared_ptr<WeChatPlatform> SNSManager::WeChatImpl() const {
    return std::dynamic_pointer_cast<WeChatPlatform>(GetPlatformImpl(Platform::wechat));
}

void SNSManager::Login(Platform platform, IPlatformImpl::LoginCallback callback) {
    if (auto impl = GetPlatformImpl(platform)) impl->Login(std::move(callback));
}

void SNSManager::Logout(Platform platform, IPlatformImpl::LogoutCallback callback) {
    if (auto impl = GetPlatformImpl(platform)) impl->Logout(std::move(callback));
}

void SNSManager::LoadFriends(Platform platform, bool, IPlatformImpl::FriendsCallback callback) {
    if (auto impl = GetPlatformImpl(platform)) impl->LoadFriendsInGame(std::move(callback));
}

std::optional<Platform> SNSManager::FirstLoggedIn() const {
    // The null test covers kinds that were listed but got no implementation.
    for (Platform platform : supportedPlatforms)
        if (auto impl = GetPlatformImpl(platform); impl && impl->IsLoginIn()) return platform;
    return std::nullopt;
}

std::string SNSManager::GetCurrentSocialType() const {
    const auto platform = FirstLoggedIn();
    return platform ? PlatformName(*platform) : std::string();
}

std::string SNSManager::GetCurrentSocialId() const {
    const auto platform = FirstLoggedIn();
    // FirstLoggedIn returns a kind only after finding its implementation, so the lookup needs no
    // null test; the user itself does.
    auto user = platform ? GetPlatformImpl(*platform)->User() : nullptr;
    return user ? user->UserId() : std::string();
}

std::string SNSManager::GetCurrentSocialToken() const {
    const auto platform = FirstLoggedIn();
    // An empty optional equals no kind, so nobody being logged in gives an empty token, as does an
    // active WeChat login.
    const auto phone = platform == Platform::mobliephone ? MobilePhoneImpl() : nullptr;
    return phone ? phone->Token() : std::string();
}

}  // namespace SNS
