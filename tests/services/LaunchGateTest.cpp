#include "app/launch/LaunchGate.h"

#include "app/AppTestSupport.h"
#include "platform/device/DesktopAdvertisingIdProvider.h"
#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/device/DesktopPrivacyConsent.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"
#include "services/AdsIdentifierHelper.h"
#include "services/GameSdk.h"

#include <gtest/gtest.h>

namespace {

// The gate over the real consent, identifier and SDK start-up, with the desktop stand-ins.
class LaunchGateTest : public ::testing::Test {
protected:
    // The hooks capture the fixture, so a gate must not outlive it. Consent is read through sdk_
    // at call time, which is why a test may call setAgreed after the gate is made.
    LaunchGate MakeGate() {
        LaunchGate::Hooks hooks;
        hooks.isAgreePolicy = [this] { return sdk_.IsAgreePolicy(); };
        hooks.showConsent = [this] { ++consentShown_; };
        hooks.requestIdentifier = [this](std::function<void(const std::string&)> done) {
            ids_.RequestIndentifier(std::move(done));
        };
        hooks.initSdks = [this] { sdk_.InitSdks(); };
        hooks.fallbackIdentifier = [this] { return ids_.GenCustomIdentifier(); };
        return LaunchGate(std::move(hooks));
    }
    void Frames(LaunchGate& gate, int count) {
        for (int i = 0; i < count; ++i) gate.Step(1.0f / 60.0f);
    }

    apptest::TempDir dir_;
    apptest::LogCapture log_;
    platform::SqlitePreferenceStore preferences_{dir_.path() / "prefs.db"};
    platform::DesktopPrivacyConsent consent_{dir_.path()};
    platform::DesktopAdvertisingIdProvider provider_{dir_.path()};
    platform::DesktopDeviceUtilities device_{dir_.path()};
    DesktopThirdPartySdks sdks_;
    GameSdk sdk_{consent_, preferences_, sdks_, BuildSettings()};
    AdsIdentifierHelper ids_{preferences_, provider_, device_};
    int consentShown_ = 0;
};

TEST_F(LaunchGateTest, RefusedConsentKeepsThePanelAndStartsNothing) {
    LaunchGate gate = MakeGate();
    Frames(gate, 10);
    consent_.setAgreed(false);
    // 600 frames are ten seconds, so a refusal does not time out the way a missing identifier
    // does.
    Frames(gate, 600);
    EXPECT_EQ(gate.stage(), LaunchGate::Stage::Consent);
    EXPECT_EQ(consentShown_, 1);
    EXPECT_TRUE(sdks_.calls.empty());
    EXPECT_EQ(provider_.recorder().count("requestAdvertisingId"), 0u);

    consent_.setAgreed(true);
    Frames(gate, 1);
    EXPECT_EQ(gate.stage(), LaunchGate::Stage::Done);
    EXPECT_FALSE(sdks_.calls.empty());
    ASSERT_TRUE(gate.identifier());
    EXPECT_FALSE(AdsIdentifierHelper::IsNullableAdid(*gate.identifier()));
}

TEST_F(LaunchGateTest, AnIdentifierThatNeverComesIsReplacedAfterTheWait) {
    consent_.setAgreed(true);
    provider_.setHoldAnswers(true);
    LaunchGate gate = MakeGate();
    // 298 frames are about 4.97 s and the next four bring it to 5.03 s, so the five-second limit
    // falls between with room for float rounding.
    Frames(gate, 60 * 5 - 2);
    EXPECT_EQ(gate.stage(), LaunchGate::Stage::Identifier);
    Frames(gate, 4);
    EXPECT_EQ(gate.stage(), LaunchGate::Stage::Done);
    ASSERT_TRUE(gate.identifier());
    const std::string chosen = *gate.identifier();
    EXPECT_EQ(chosen.size(), 32u);
    provider_.deliverHeldAnswers();
    EXPECT_EQ(gate.identifier(), chosen) << "a late answer changes nothing";
}

} // namespace
