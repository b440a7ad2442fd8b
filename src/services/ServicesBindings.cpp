/*
 * Exposes the services' C++ classes and enums to Lua. RegisterServicesBindings binds the shared
 * Component base and then runs one helper per group: logins, ads, device features, text filters
 * and anti-addiction. Plain members are bound by pointer; lambdas step in where an overload must
 * be picked, a callback moved on or an absent object answered for. Nothing is stored here, and the
 * anti-addiction functions look up the installed facade anew at each call. The strings given to
 * the binders are the names scripts use, so a changed spelling breaks the scripts that rely on it.
 */
#include "services/ServicesBindings.h"

#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "services/AntiAddiction.h"
#include "services/ads/Ads.h"
#include "services/device/NotificationScheduler.h"
#include "services/device/SafeAreaUtils.h"
#include "services/device/VoskNativeShare.h"
#include "services/filters/DirtyWordsManager.h"
#include "services/filters/InputCharFilter.h"
#include "services/filters/InputMarkers.h"
#include "services/login/SNSManager.h"

namespace {

using platform::ClassBinder;
using platform::EnumBinder;

// Binds the enums first, then the user and platform base types, then the two platforms built on
// them and last the manager. Keep IPlatformImpl above the classes that name it as their base.
void RegisterLoginBindings(platform::LuaState& lua) {
    // The script names repeat the C++ enumerators letter for letter, so scripts must write
    // "mobliephone" with that spelling too.
    EnumBinder<SNS::Platform>(lua, "SNS.Platform")
        .value("facebook", SNS::Platform::facebook)
        .value("apple", SNS::Platform::apple)
        .value("mobliephone", SNS::Platform::mobliephone)
        .value("wechat", SNS::Platform::wechat)
        .value("wechatweb", SNS::Platform::wechatweb);
    EnumBinder<SNS::WXLoginState>(lua, "SNS.WXLoginState")
        .value("OK", SNS::WXLoginState::OK)
        .value("Denied", SNS::WXLoginState::Denied)
        .value("Cancel", SNS::WXLoginState::Cancel)
        .value("Other", SNS::WXLoginState::Other);
    ClassBinder<SNS::IUser>(lua, "SNS.IUser")
        .property("UserId", &SNS::IUser::UserId)
        .property("UserName", &SNS::IUser::UserName);
    // What both platform classes below share is bound once here. They name this class as their
    // base and add only their own Login and, for WeChat, DealOpenId.
    ClassBinder<SNS::IPlatformImpl>(lua, "SNS.IPlatformImpl")
        .property("User", &SNS::IPlatformImpl::User)
        .property("IsLoginIn", &SNS::IPlatformImpl::IsLoginIn)
        .property("IsInitialized", &SNS::IPlatformImpl::IsInitialized)
        .property("IsCurrentPlatformSupported", &SNS::IPlatformImpl::IsCurrentPlatformSupported)
        .method("Logout", &SNS::IPlatformImpl::Logout);
    ClassBinder<SNS::MobilePhonePlatform>(lua, "SNS.MobilePhonePlatform")
        .base<SNS::IPlatformImpl>()
        // Login(function(success, response) ... end, url, phoneNumber, code)
        .method("Login", [](SNS::MobilePhonePlatform& phone, SNS::IPlatformImpl::LoginCallback callback,
                            const std::string& url, const std::string& number, const std::string& code) {
            // The callback came in by value and is moved on to spare a copy, so it must not be
            // used after this call.
            phone.Login(std::move(callback), url, number, code);
        });
    // This Login takes the callback alone, unlike the phone login, which also needs the url,
    // number and code.
    ClassBinder<SNS::WeChatPlatform>(lua, "SNS.WeChatPlatform")
        .base<SNS::IPlatformImpl>()
        .method("Login", [](SNS::WeChatPlatform& wechat, SNS::IPlatformImpl::LoginCallback callback) {
            wechat.Login(std::move(callback));
        })
        .method("DealOpenId", &SNS::WeChatPlatform::DealOpenId);
    // IsSupportAppleSignIn is static, so scripts can ask it without a manager; the other members
    // here need an instance.
    ClassBinder<SNS::SNSManager>(lua, "SNS.SNSManager")
        .base<platform::Component>()
        .property("MobilePhoneImpl", &SNS::SNSManager::MobilePhoneImpl)
        .property("WeChatImpl", &SNS::SNSManager::WeChatImpl)
        .method("GetPlatformImpl", &SNS::SNSManager::GetPlatformImpl)
        .method("Login", &SNS::SNSManager::Login)
        .method("Logout", &SNS::SNSManager::Logout)
        .method("LoadFriends", &SNS::SNSManager::LoadFriends)
        .method("GetCurrentSocialType", &SNS::SNSManager::GetCurrentSocialType)
        .method("GetCurrentSocialId", &SNS::SNSManager::GetCurrentSocialId)
        .method("GetCurrentSocialToken", &SNS::SNSManager::GetCurrentSocialToken)
        .staticFunction("IsSupportAppleSignIn", &SNS::SNSManager::IsSupportAppleSignIn);
}

void RegisterAdsBindings(platform::LuaState& lua) {
    // Init has two C++ overloads, so a lambda picks the one without arguments; a bare
    // &ads::Ads::Init would be ambiguous. The On... methods need the component instance and act on
    // the latest show, while the static functions go through the shared implementation.
    ClassBinder<ads::Ads>(lua, "ads.Ads")
        .base<platform::Component>()
        .staticFunction("Init", [] { ads::Ads::Init(); })
        .staticFunction("SetTestDevice", &ads::Ads::SetTestDevice)
        .staticFunction("LoadRewardVedio", &ads::Ads::LoadRewardVedio)
        .staticFunction("IsRewardVideoReady", &ads::Ads::IsRewardVideoReady)
        .staticFunction("ShowRewardVideo", &ads::Ads::ShowRewardVideo)
        .staticFunction("LoadInterstitialVideo", &ads::Ads::LoadInterstitialVideo)
        .staticFunction("IsInterstitialVideoReady", &ads::Ads::IsInterstitialVideoReady)
        .staticFunction("ShowInterstitialVideo", &ads::Ads::ShowInterstitialVideo)
        .staticFunction("IsEditor", &ads::Ads::IsEditor)
        .method("OnRewardVideoAdRewarded", &ads::Ads::OnRewardVideoAdRewarded)
        .method("OnRewardVedioAdClosed", &ads::Ads::OnRewardVedioAdClosed)
        .method("OnInterstitialVideoAdClosed", &ads::Ads::OnInterstitialVideoAdClosed)
        .method("OnInterstitialVideoShowSuccessed", &ads::Ads::OnInterstitialVideoShowSuccessed)
        .method("OnImpressionSuccess", &ads::Ads::OnImpressionSuccess);
}

void RegisterDeviceBindings(platform::LuaState& lua) {
    // The two channel constants are read through getters that build a std::string, so scripts get
    // their own text on each read. AddOnGamePause is a lambda because the event takes a delegate,
    // not the plain function a script passes.
    ClassBinder<NotificationScheduler>(lua, "NotificationScheduler")
        .base<platform::Component>()
        .staticProperty("DefaultChannelId", [] { return std::string(NotificationScheduler::DefaultChannelId); })
        .staticProperty("DefaultChannelDescription",
                        [] { return std::string(NotificationScheduler::DefaultChannelDescription); })
        .method("RegisterAndroidNotificationChannel", &NotificationScheduler::RegisterAndroidNotificationChannel)
        .method("ScheduleLocalNotification", &NotificationScheduler::ScheduleLocalNotification)
        .method("ClearAllLocalNotifications", &NotificationScheduler::ClearAllLocalNotifications)
        // OnGamePause(function(isPause) ... end)
        .method("AddOnGamePause", [](NotificationScheduler& scheduler, std::function<void(bool)> handler) {
            // Each call adds one more handler rather than replacing the last, so a script that
            // calls this twice is told twice. An empty function is left out, because invoking an
            // empty std::function throws.
            if (handler) scheduler.OnGamePause.Add(MakeDelegate<void(bool)>(std::move(handler)));
        });
    // Starting a share is static, while the success and cancel events are instance methods;
    // scripts get the instance from GetInstance.
    ClassBinder<VoskNativeShare>(lua, "VoskNativeShare")
        .base<platform::Component>()
        .staticFunction("GetInstance", &VoskNativeShare::GetInstance)
        .staticFunction("ShareWithNative", &VoskNativeShare::ShareWithNative)
        .method("OnNativeShareSuccess", &VoskNativeShare::OnNativeShareSuccess)
        .method("OnNativeShareCancel", &VoskNativeShare::OnNativeShareCancel);
    // Only static functions are bound and no base is named, so scripts use this as a set of
    // helpers and not as a component.
    ClassBinder<SafeAreaUtils>(lua, "SafeAreaUtils")
        .staticFunction("GetAndroidVersion", &SafeAreaUtils::GetAndroidVersion)
        .staticFunction("HasNotchInScreen", &SafeAreaUtils::HasNotchInScreen);
}

void RegisterFilterBindings(platform::LuaState& lua) {
    ClassBinder<DirtyWordsManager>(lua, "DirtyWordsManager")
        .base<platform::Component>()
        .method("Filter", &DirtyWordsManager::Filter)
        .method("IsForbidden", &DirtyWordsManager::IsForbidden);
    // The character count is static and usable on its own, while CheckLengthLimit needs a filter
    // instance.
    ClassBinder<InputCharFilter>(lua, "InputCharFilter")
        .base<platform::Component>()
        .property("characterLimit", &InputCharFilter::characterLimit)
        .method("CheckLengthLimit", &InputCharFilter::CheckLengthLimit)
        .staticFunction("GetUTF8CodingCharacterCount", &InputCharFilter::GetUTF8CodingCharacterCount);
    // MatchName is registered as a component next to MatchEmail but gets no binding here, so
    // scripts cannot call it through these bindings.
    ClassBinder<MatchEmail>(lua, "MatchEmail").base<platform::Component>().staticFunction("IsEmail", &MatchEmail::IsEmail);
}

// Scripts reach the facade the launch installed; without one every call answers as a refusal.
void RegisterAntiAddictionBindings(platform::LuaState& lua) {
    using AASystem::AntiAddiction;
    using Callback = AntiAddiction::OnAntiAddictionResultCallback;
    // The last name mixes cases, "QVAAUser_ANOYMOUS", unlike its neighbours; scripts must copy it
    // exactly.
    EnumBinder<QVAAUSERTYPE>(lua, "QVAAUSERTYPE")
        .value("QVAAUSER_ADULT", QVAAUSERTYPE::QVAAUSER_ADULT)
        .value("QVAAUSER_UNDER_18", QVAAUSERTYPE::QVAAUSER_UNDER_18)
        .value("QVAAUSER_UNDER_16", QVAAUSERTYPE::QVAAUSER_UNDER_16)
        .value("QVAAUSER_UNDER_8", QVAAUSERTYPE::QVAAUSER_UNDER_8)
        .value("QVAAUser_ANOYMOUS", QVAAUSERTYPE::QVAAUser_ANOYMOUS);
    // QVAAUSER_NOT_VERIFIED is also what GetUserStatus below answers while no facade is installed.
    EnumBinder<QVAAUSERSTATUS>(lua, "QVAAUSERSTATUS")
        .value("QVAAUSER_VERIFIED", QVAAUSERSTATUS::QVAAUSER_VERIFIED)
        .value("QVAAUSER_VERIFYING", QVAAUSERSTATUS::QVAAUSER_VERIFYING)
        .value("QVAAUSER_VERIFIED_FAILED", QVAAUSERSTATUS::QVAAUSER_VERIFIED_FAILED)
        .value("QVAAUSER_NOT_VERIFIED", QVAAUSERSTATUS::QVAAUSER_NOT_VERIFIED);
    // Gives the failure answer for calls that take a callback, so a waiting script still hears
    // back. It runs before the bound function returns, so scripts must be ready for the callback
    // during their own call.
    const auto refuse = [](const Callback& callback) {
        if (callback) callback(false, 0, "anti-addiction SDK not installed");
    };
    // Each function fetches the facade when called, not when bound, so a facade installed after
    // this registration is still found. The lambdas capture refuse by value because they outlive
    // this function.
    ClassBinder<AntiAddiction>(lua, "AASystem.AntiAddiction")
        .staticFunction("Init",
                        [refuse](const std::string& userId, bool autoLogin, Callback callback) {
                            // The callback is moved only in the branch that has a facade, so the
                            // else branch still holds it intact for refuse.
                            if (AntiAddiction* facade = AntiAddiction::Instance()) facade->Init(userId, autoLogin, std::move(callback));
                            else refuse(callback);
                        })
        .staticFunction("IsInitialized", [] { return AntiAddiction::Instance() && AntiAddiction::Instance()->IsInitialized(); })
        .staticFunction("ShowNativeRegisterUI", [] {
            // There is no callback to answer here, so without a facade the call simply does
            // nothing.
            if (AntiAddiction* facade = AntiAddiction::Instance()) facade->ShowNativeRegisterUI();
        })
        .staticFunction("RegistAntiAddiction",
                        [refuse](const std::string& userName, const std::string& userIDCard, Callback callback) {
                            if (AntiAddiction* facade = AntiAddiction::Instance())
                                facade->RegistAntiAddiction(userName, userIDCard, std::move(callback));
                            else refuse(callback);
                        })
        .staticFunction("Login",
                        [refuse](const std::string& userId, Callback callback) {
                            if (AntiAddiction* facade = AntiAddiction::Instance()) facade->Login(userId, std::move(callback));
                            else refuse(callback);
                        })
        .staticFunction("CheckPay",
                        [](std::int64_t priceByCent) {
                            // Without a facade the answer is false, so a script that asks before a
                            // purchase sees it refused. The price is a whole number of cents: 6.00
                            // is passed as 600.
                            return AntiAddiction::Instance() && AntiAddiction::Instance()->CheckPay(priceByCent);
                        })
        .staticFunction("GetUserStatus",
                        [] {
                            // Falls back to the unverified status, so a script never takes a
                            // player for verified just because no facade is there.
                            return AntiAddiction::Instance() ? AntiAddiction::Instance()->GetUserStatus()
                                                             : QVAAUSERSTATUS::QVAAUSER_NOT_VERIFIED;
                        })
        // The scripts decide how a quit the SDK orders is carried out.
        .staticFunction("SetOnForceQuit", [](std::function<void()> quit) {
            // The handler is kept by the facade itself, so one set before the facade is installed
            // is dropped and has to be set again. A later call replaces the earlier handler.
            if (AntiAddiction* facade = AntiAddiction::Instance()) facade->OnForceQuit = std::move(quit);
        });
}

}  // namespace

// Runs once for the Lua state it is given; the state is passed on to every helper, and the helpers
// do not depend on one another.
void RegisterServicesBindings(platform::LuaState& lua) {
    // Bound ahead of the helpers because many of their classes name Component as their base.
    ClassBinder<platform::Component>(lua, "Component");  // the app's bindings give its members
    RegisterLoginBindings(lua);
    RegisterAdsBindings(lua);
    RegisterDeviceBindings(lua);
    RegisterFilterBindings(lua);
    RegisterAntiAddictionBindings(lua);
}
