/*
 * Checks when the third-party SDKs start, with which keys, and what happens on a repeated start.
 * DesktopThirdPartySdks writes down the calls and keeps the configurations it was given, so the
 * tests read the outcome there. Consent, preferences and that recorder belong to the fixture and
 * are shared by the GameSdk objects a test creates, so two objects in turn act as two launches.
 * The last test runs inside an app engine, where the start also brings up the ads and a
 * notification component.
 */
#include "services/GameSdk.h"

#include "services/ads/Ads.h"
#include "services/device/NotificationScheduler.h"

#include "app/AppTestSupport.h"
#include "app/launch/GameChannel.h"
#include "platform/device/DesktopPrivacyConsent.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

namespace {

class GameSdkTest : public ::testing::Test {
protected:
    std::unique_ptr<GameSdk> NewSdk() {
        return std::make_unique<GameSdk>(consent_, preferences_, sdks_, settings_);
    }

    // Declared before consent_ and preferences_, whose initialisers use its path; it is also
    // destroyed after them, once the database is closed.
    apptest::TempDir dir_;
    apptest::LogCapture log_;
    platform::DesktopPrivacyConsent consent_{dir_.path()};
    platform::SqlitePreferenceStore preferences_{dir_.path() / "prefs.db"};
    DesktopThirdPartySdks sdks_;
    BuildSettings settings_{{{"sdk.attribution.token_b", "tokenbbbbbbb"},
                             {"sdk.attribution.tracker_b", "trackrb"},
                             {"sdk.mediation.app_id_a", "ABCDEF"},
                             {"sdk.support.app_key", "support-secret"},
                             {"sdk.support.domain", "support.example"}}};
};

TEST_F(GameSdkTest, NothingStartsBeforeTheTermsAreAgreed) {
    auto sdk = NewSdk();
    EXPECT_FALSE(sdk->IsAgreePolicy()) << "no answer on file is no consent";
    EXPECT_FALSE(sdk->InitSdks());
    // A stored refusal blocks the start just as a missing answer does, and neither leaves a call
    // in the recorder.
    consent_.setAgreed(false);
    EXPECT_FALSE(sdk->InitSdks());
    EXPECT_TRUE(sdks_.calls.empty());
    EXPECT_FALSE(sdk->IsInitialized());

    sdk->SetAgreePolicy();
    EXPECT_TRUE(sdk->IsAgreePolicy());
    EXPECT_TRUE(sdk->InitSdks());
    // The order is part of the check: attribution, then support, then mediation.
    EXPECT_EQ(sdks_.calls, (std::vector<std::string>{"StartAttribution", "StartSupport", "StartMediation"}));
    // A repeated start reports success although it does nothing, so a caller may ask again without
    // checking first.
    EXPECT_TRUE(sdk->InitSdks());
    EXPECT_EQ(sdks_.calls.size(), 3u) << "a second start does nothing";
}

TEST_F(GameSdkTest, StartsWithTheKeysOfTheSettingsAndLogsNone) {
    consent_.setAgreed(true);
    GameChannel::SetPackageIdentifier("com.example.game");
    auto sdk = NewSdk();
    ASSERT_TRUE(sdk->InitSdks());
    // The value comes from the setting sdk.attribution.token_b, and the tracker from the matching
    // tracker_b.
    EXPECT_EQ(sdks_.attribution.appToken, "tokenbbbbbbb");
    EXPECT_EQ(sdks_.attribution.defaultTracker, "trackrb");
    EXPECT_FALSE(sdks_.attribution.sandbox);
    EXPECT_TRUE(sdks_.attribution.readChinaDeviceIds);
    EXPECT_EQ(sdks_.support.appKey, "support-secret");
    EXPECT_EQ(sdks_.support.language, "zh_CN");
    EXPECT_EQ(sdks_.mediationAppId, "ABCDEF");
    for (const auto& line : log_.texts())
        for (const char* secret : {"tokenbbbbbbb", "trackrb", "support-secret", "ABCDEF"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // The package identifier is static and would otherwise carry over into later tests.
    GameChannel::SetPackageIdentifier("");
}

TEST_F(GameSdkTest, EmptySettingsStartWithEmptyKeys) {
    consent_.setAgreed(true);
    // Replaced before the object is created. Missing settings read as empty text and do not stop
    // the start.
    settings_ = BuildSettings();
    auto sdk = NewSdk();
    ASSERT_TRUE(sdk->InitSdks());
    EXPECT_EQ(sdks_.attribution.appToken, "");
    EXPECT_EQ(sdks_.support.appKey, "");
}

TEST_F(GameSdkTest, FirstLaunchPassesTheAttributionIdToMediationOnce) {
    consent_.setAgreed(true);
    {
        auto first = NewSdk();
        EXPECT_TRUE(first->IsFirstLaunch());
        ASSERT_TRUE(first->InitSdks());
        // Only the first launch leaves a callback here, because the attribution id is not known
        // yet.
        ASSERT_TRUE(sdks_.attribution.onTrackingSucceeded);
        sdks_.attribution.onTrackingSucceeded("attr-1");
        // A repeated success report must not pass the id on again, so the count below stays at 1.
        sdks_.attribution.onTrackingSucceeded("attr-1");
        EXPECT_EQ(std::count(sdks_.calls.begin(), sdks_.calls.end(), "SetMediationCustomMap:user_id"), 1);
    }
    // A new recorder drops the first launch's calls and callback. The attribution id is already
    // known this time, so mediation gets it during InitSdks and no callback is set.
    sdks_ = DesktopThirdPartySdks();
    sdks_.attributionDeviceId = "attr-1";
    auto second = NewSdk();
    EXPECT_FALSE(second->IsFirstLaunch());
    ASSERT_TRUE(second->InitSdks());
    EXPECT_FALSE(sdks_.attribution.onTrackingSucceeded);
    EXPECT_EQ(std::count(sdks_.calls.begin(), sdks_.calls.end(), "SetMediationCustomMap:user_id"), 1);
}

TEST_F(GameSdkTest, TestDevicePreferenceAndModal) {
    consent_.setAgreed(true);
    // Set before the start, because InitSdks is what passes the test-device choice on to
    // mediation.
    preferences_.SetInt(GameSdk::kTestDeviceKey, 1);
    auto sdk = NewSdk();
    ASSERT_TRUE(sdk->InitSdks());
    EXPECT_TRUE(sdks_.mediationTestDevice);
    std::optional<bool> clicked;
    // The desktop answers the dialog with true before the call returns; the call after it shows
    // that an empty callback is accepted.
    GameSdk::ShowSDKModal("t", "c", "ok", false, "", [&](bool value) { clicked = value; });
    EXPECT_EQ(clicked, true);
    GameSdk::ShowSDKModal("t", "c", "ok", false, "", {});
}

} // namespace

namespace {

TEST(GameSdkInGameTest, StartsTheAdsAndTheNotificationComponentOnce) {
    // Declared first, so the engine outlives the SDK object and the component created in it.
    apptest::AppEngine app;
    apptest::LogCapture log;
    apptest::TempDir dir;
    platform::DesktopPrivacyConsent consent{dir.path()};
    platform::SqlitePreferenceStore preferences{dir.path() / "prefs.db"};
    DesktopThirdPartySdks sdks;
    consent.setAgreed(true);
    GameSdk sdk(consent, preferences, sdks, BuildSettings());
    EXPECT_FALSE(sdk.GetNotificationScheduler());
    ASSERT_TRUE(sdk.InitSdks());
    ASSERT_TRUE(sdk.GetNotificationScheduler());
    EXPECT_EQ(sdk.GetNotificationScheduler()->gameObject()->name(), "GameSdk");
    EXPECT_TRUE(ads::Ads::IsInitialized());
    ASSERT_TRUE(sdk.InitSdks());
    // Two starts leave a single component on the object found by name.
    EXPECT_EQ(platform::GameObject::Find("GameSdk")->GetComponents<NotificationScheduler>().size(), 1u);
}

}  // namespace
