#pragma once

#include "app/launch/BuildSettings.h"
#include "platform/core/Object.h"
#include "platform/device/PrivacyConsent.h"
#include "platform/storage/PreferenceStore.h"
#include "services/ThirdPartySdks.h"

#include <functional>
#include <string>

class NotificationScheduler;

// Starts the outside SDKs once the player has accepted the privacy policy, and answers the
// consent state. Consent fails closed: nothing counts as agreed until the player agreed, and no
// SDK starts before. The keys come from the build settings:
//   "sdk.attribution.token_a" .. "_d", "sdk.attribution.tracker_a" .. "_c",
//   "sdk.mediation.app_id_a", "_b", "sdk.support.app_key", "sdk.support.domain".
class GameSdk {
public:
    static constexpr const char* kFirstLaunchKey = "game_sdk_first";
    static constexpr const char* kTestDeviceKey = "ads_test_device";

    GameSdk(platform::PrivacyConsent& consent, platform::PreferenceStore& preferences, ThirdPartySdks& sdks,
            BuildSettings settings);

    bool IsAgreePolicy() { return consent_.isAgreed(); }
    void SetAgreePolicy() { consent_.setAgreed(true); }
    // Starts attribution, customer support and ad mediation, once; false (nothing started) while
    // the player has not agreed.
    bool InitSdks();
    bool IsInitialized() const { return isInitialized_; }
    bool IsFirstLaunch() const { return isFirstLaunch_; }
    std::string GetSDKChannelVendorName() const { return {}; }

    static bool IsSupportSDKPlatform() { return true; }
    static bool IsSupportAntiAddition() { return true; }
    static void ShowSDKLoading(bool) {}
    static void ShowSDKModal(const std::string&, const std::string&, const std::string&, bool, const std::string&,
                             const std::function<void(bool)>& onClick) {
        if (onClick) onClick(true);
    }

    // The notification component that InitSdks adds to the kept object "GameSdk"; null before,
    // and where no engine runs.
    NotificationScheduler* GetNotificationScheduler() const;

    // Hands the attribution device id to ad mediation, at most once per run.
    void SetMediationCustomMap(const std::string& userId);

private:
    // The ads facade and the notification component, in the running engine.
    void InitDeviceServices();
    void InitAttributionSDK();
    void InitSupportSDK();
    void InitMediationAds();

    platform::PrivacyConsent& consent_;
    platform::PreferenceStore& preferences_;
    ThirdPartySdks& sdks_;
    BuildSettings settings_;
    bool isInitialized_ = false;
    bool isFirstLaunch_ = false;
    bool isMediationMatchAttribution_ = false;
    platform::ObjectRef<NotificationScheduler> notificationScheduler_;
};
