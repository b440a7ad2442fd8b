/*
 * Starts the attribution, support and ad-mediation SDKs once the player has agreed to the privacy
 * policy, with keys and options picked by release channel. InitSdks is the gate: it checks
 * consent, then runs the steps in a fixed order and records that they ran. The attribution id
 * reaches mediation by two routes, read directly when mediation starts or sent by a first-launch
 * callback, and a shared flag lets only the first through.
 */
#include "services/GameSdk.h"

#include "app/launch/GameChannel.h"
#include "app/launch/GameOptionsSetting.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/ads/Ads.h"
#include "services/device/NotificationScheduler.h"

using ChannelId = GameChannel::ChannelId;

// The three services are kept as references and must outlive this object. The key is written as
// soon as it is found missing, so isFirstLaunch_ stays true for this object while a later one
// reads false.
GameSdk::GameSdk(platform::PrivacyConsent& consent, platform::PreferenceStore& preferences, ThirdPartySdks& sdks,
                 BuildSettings settings)
    : consent_(consent), preferences_(preferences), sdks_(sdks), settings_(std::move(settings)) {
    isFirstLaunch_ = !preferences_.HasKey(kFirstLaunchKey);
    if (isFirstLaunch_) {
        preferences_.SetInt(kFirstLaunchKey, 1);
        preferences_.Save();
    }
}

bool GameSdk::InitSdks() {
    if (isInitialized_) return true;
    if (!IsAgreePolicy()) {
        Log::LogWarning("[launch] SDKs not started: the privacy policy is not agreed");
        return false;
    }
    InitDeviceServices();
    // Goes ahead of mediation, which asks for the attribution device id when it starts.
    InitAttributionSDK();
    InitSupportSDK();
    InitMediationAds();
    isInitialized_ = true;
    return true;
}

void GameSdk::InitDeviceServices() {
    if (!platform::Engine::Current()) return;
    ads::Ads::Init(settings_);
    // An existing host is reused, but AddComponent runs on each call, so it is the InitSdks flag
    // that keeps this object from adding a second scheduler.
    platform::GameObject* host = platform::GameObject::Find("GameSdk");
    if (!host) {
        host = platform::GameObject::Create("GameSdk");
        platform::GameObject::DontDestroyOnLoad(host);
    }
    notificationScheduler_ = host->AddComponent<NotificationScheduler>();
}

NotificationScheduler* GameSdk::GetNotificationScheduler() const { return notificationScheduler_.Get(); }

void GameSdk::InitAttributionSDK() {
    ThirdPartySdks::AttributionConfig config;
    switch (GameChannel::GetChannelId()) {
    case ChannelId::ASCN:
    case ChannelId::Official:
        config.appToken = settings_.Get(GameChannel::IsOfficialChannelC1() ? "sdk.attribution.token_a"
                                                                           : "sdk.attribution.token_b");
        break;
    case ChannelId::AM: config.appToken = settings_.Get("sdk.attribution.token_c"); break;
    case ChannelId::AS:
    case ChannelId::GP: config.appToken = settings_.Get("sdk.attribution.token_d"); break;
    default: break;
    }
    config.sandbox = GameOptionsSetting::EnableDBG();
    if (isFirstLaunch_) config.onTrackingSucceeded = [this](const std::string& id) { SetMediationCustomMap(id); };
    std::string channel = GameChannel::GetChannelName();
    // The token goes by channel id but the tracker by channel name; other names keep the config's
    // default.
    if (channel == "TT") config.defaultTracker = settings_.Get("sdk.attribution.tracker_a");
    else if (channel == "Official") config.defaultTracker = settings_.Get("sdk.attribution.tracker_b");
    else if (channel == "WeChat") config.defaultTracker = settings_.Get("sdk.attribution.tracker_c");
    config.readChinaDeviceIds = GameChannel::GetChannelId() == ChannelId::Official;
    sdks_.StartAttribution(config);
}

void GameSdk::InitSupportSDK() {
    ThirdPartySdks::SupportConfig config;
    config.appKey = settings_.Get("sdk.support.app_key");
    config.domain = settings_.Get("sdk.support.domain");
    config.appId = {};  // the desktop is neither of the two platforms the SDK knows
    config.language = GameChannel::IsCNChannels() ? "zh_CN" : "en";
    sdks_.StartSupport(config);
}

void GameSdk::InitMediationAds() {
    std::string appId;
    if (GameChannel::GetChannelId() == ChannelId::Official) appId = settings_.Get("sdk.mediation.app_id_a");
    else if (GameChannel::GetChannelId() == ChannelId::ASCN) appId = settings_.Get("sdk.mediation.app_id_b");
    else {
        Log::LogWarning("[launch] the ad-mediation SDK is not supported on this channel");
        return;
    }
    // An empty id is not passed on, which leaves the flag unset so that the first-launch callback
    // can still supply one.
    if (std::string id = sdks_.AttributionDeviceId(); !id.empty()) SetMediationCustomMap(id);
    sdks_.StartMediation(appId, preferences_.GetInt(kTestDeviceKey, 0) == 1);
}

void GameSdk::SetMediationCustomMap(const std::string& userId) {
    if (isMediationMatchAttribution_) return;
    isMediationMatchAttribution_ = true;
    sdks_.SetMediationCustomMap("user_id", userId);
}
