#include "services/device/NotificationScheduler.h"
#include "services/device/SafeAreaPanel.h"
#include "services/device/SafeAreaUtils.h"
#include "services/device/VoskNativeShare.h"

#include "app/AppTestSupport.h"
#include "platform/device/DesktopLocalNotifications.h"
#include "platform/device/DesktopNativeShare.h"
#include "platform/device/DisplayCutout.h"
#include "platform/storage/Paths.h"
#include "platform/ui/RectTransform.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto cutout = std::make_shared<platform::DesktopDisplayCutout>();
        cutout_ = cutout.get();
        app_.engine().addService<platform::DisplayCutout>(cutout);
    }
    // The cast is unchecked and relies on the test engine using the headless input backend.
    // Without a safeArea just the size is set. The step lets the engine take up the new screen
    // before anything reads it.
    void Screen(int32_t width, int32_t height, std::optional<platform::Rect> safeArea = std::nullopt) {
        auto& backend = static_cast<platform::HeadlessInputBackend&>(app_.input().backend());
        backend.setScreenSize(width, height);
        if (safeArea) backend.setSafeArea(*safeArea);
        app_.Step();
    }

    apptest::AppEngine app_;
    apptest::LogCapture log_;
    platform::DesktopDisplayCutout* cutout_ = nullptr;
};

TEST_F(DeviceServicesTest, OldNotchedTallScreensLoseTheTopAndPanelsFollowTheSafeArea) {
    struct Case {
        int32_t width, height, apiLevel;
        bool notch;
        platform::Rect expected;
    };
    // Matches none of the screens on purpose, so getting it back means the engine's area was
    // passed through unchanged.
    const platform::Rect engineArea{10, 20, 900, 1700};
    // Just the first case is cut: level 27, a notch, and 2400 / 1080 = 2.22, above 2.05. It loses
    // 80 pixels, 2400 - 80 = 2320. The last has a ratio of only 1.78.
    const Case cases[] = {
        {1080, 2400, 27, true, {0, 0, 1080, 2320}},
        {1080, 2400, 28, true, engineArea},   // newer levels report their notch themselves
        {1080, 2400, 27, false, engineArea},
        {1000, 2050, 27, true, engineArea},   // exactly 2.05 is not above it
        {1080, 1920, 20, true, engineArea},
    };
    for (const Case& c : cases) {
        cutout_->apiLevel = c.apiLevel;
        cutout_->notch = c.notch;
        Screen(c.width, c.height, engineArea);
        const platform::Rect area = SafeAreaUtils::Get();
        EXPECT_EQ(std::tie(area.x, area.y, area.width, area.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.width << "x" << c.height << " level " << c.apiLevel;
    }

    cutout_->apiLevel = 27;
    cutout_->notch = true;
    Screen(1080, 2400);
    platform::GameObject* panel = platform::GameObject::Create("Panel");
    auto* rect = panel->AddComponent<platform::RectTransform>();
    // A size that is not zero, so that the later check for 0 proves the panel cleared it.
    rect->SetSizeDelta({50, 60});
    auto* safe = panel->AddComponent<SafeAreaPanel>();
    // The anchors are already set when AddComponent returns, before a frame is stepped.
    EXPECT_TRUE(safe->xScreenLike);
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.0f);
    // On a tall screen the panel also keeps 30 pixels free at the bottom, although the area itself
    // starts at 0: 30 / 2400 = 0.0125. The top anchor is 2320 / 2400, about 0.967.
    EXPECT_FLOAT_EQ(rect->anchorMin().y, 30.0f / 2400.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, 2320.0f / 2400.0f);
    app_.Step();
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, 0.0f) << "the panel fills its anchors";

    // 1920 / 1080 = 1.78 does not count as a tall screen, so there is no bottom margin and the
    // anchors are just the area over the screen height: 0 and 1800 / 1920 = 0.9375.
    Screen(1080, 1920, platform::Rect{0, 0, 1080, 1800});
    auto* plain = platform::GameObject::Create("Plain");
    auto* plainRect = plain->AddComponent<platform::RectTransform>();
    EXPECT_FALSE(plain->AddComponent<SafeAreaPanel>()->xScreenLike);
    EXPECT_FLOAT_EQ(plainRect->anchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(plainRect->anchorMax().y, 1800.0f / 1920.0f);
}

TEST_F(DeviceServicesTest, NotificationsAreScheduledOnceAndListed) {
    auto notifications = std::make_shared<platform::DesktopLocalNotifications>();
    app_.engine().addService<platform::LocalNotifications>(notifications);
    auto* scheduler = platform::GameObject::Create("GameSdk")->AddComponent<NotificationScheduler>();
    const auto now = platform::LocalNotifications::Clock::time_point(std::chrono::seconds(1'700'000'000));
    // A fixed clock makes the fire time exact: 3600 seconds after now is now plus one hour.
    scheduler->now = [now] { return now; };

    scheduler->RegisterAndroidNotificationChannel(NotificationScheduler::DefaultChannelId, "Reminders",
                                                  NotificationScheduler::DefaultChannelDescription);
    ASSERT_EQ(notifications->channels().size(), 1u);
    EXPECT_EQ(notifications->channels()[0].importance, 3);

    // A delay of 0 is refused with a warning and does not reach the device, which is why the
    // recorder counts a single Schedule call at the end.
    scheduler->ScheduleLocalNotification(0, "Come back", "Lives are full", NotificationScheduler::DefaultChannelId, false);
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_EQ(log_.texts(), std::vector<std::string>{"[W] schedule local notification delay is invalid, skip it."});

    scheduler->ScheduleLocalNotification(3600, "Come back", "Lives are full", NotificationScheduler::DefaultChannelId, true);
    ASSERT_EQ(notifications->scheduled().size(), 1u) << "a repeat still fires once";
    EXPECT_EQ(notifications->scheduled()[0].fireTime, now + std::chrono::hours(1));
    EXPECT_EQ(notifications->scheduled()[0].title, "Come back");
    scheduler->ClearAllLocalNotifications();
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_EQ(notifications->recorder().count("Schedule"), 1u);

    std::vector<bool> heard;
    // The component passes the engine's pause state on to its listeners, true on pause and false
    // on resume.
    scheduler->OnGamePause.Add(MakeDelegate<void(bool)>([&](bool paused) { heard.push_back(paused); }));
    app_.engine().SetApplicationPaused(true);
    app_.engine().SetApplicationPaused(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(DeviceServicesTest, ShareSendsAPictureOfTheDrawnFrameAndKeepsEarlierCallbacks) {
    apptest::TempDir data;
    // Set before sharing, because the picture is written to a ScreenShot folder under the data
    // path.
    platform::Paths::setCurrent(platform::Paths(data.path(), data.path(), data.path() / "tmp"));
    auto device = std::make_shared<platform::DesktopNativeShare>();
    app_.engine().addService<platform::NativeShare>(device);
    std::vector<std::string> heard;

    // The share is put off until a frame has been drawn, as the picture is taken from that frame;
    // until then the device has received nothing.
    VoskNativeShare::ShareWithNative([&](const std::string& r) { heard.push_back("shared " + r); },
                                     [&](const std::string& r) { heard.push_back("cancelled " + r); }, "Play with me",
                                     "https://game.example/invite");
    EXPECT_FALSE(device->lastShare()) << "not before the frame is drawn";
    app_.Step();
    ASSERT_TRUE(device->lastShare());
    EXPECT_EQ(device->lastShare()->activityTitle, "activityTitle");
    EXPECT_EQ(device->lastShare()->text, "Play with me");
    EXPECT_EQ(device->lastShare()->url, "https://game.example/invite");
    const std::filesystem::path picture = device->lastShare()->imagePath;
    EXPECT_EQ(picture.parent_path(), data.path() / "ScreenShot");
    std::ifstream png(picture, std::ios::binary);
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    // The eight bytes that open every PNG file, so the picture is really encoded and not just
    // named so.
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");

    // The new success callback replaces the first, while nullptr leaves the earlier cancel
    // callback in place. That is why the answers below give "cancelled closed" and then "second
    // done", not "shared done".
    VoskNativeShare::ShareWithNative([&](const std::string& r) { heard.push_back("second " + r); }, nullptr, "again", "");
    app_.Step();
    device->answer(false, "closed");
    device->answer(true, "done");
    EXPECT_EQ(heard, (std::vector<std::string>{"cancelled closed", "second done"}));
    // The second share reuses the component made by the first; a new one would not have the
    // earlier cancel callback.
    EXPECT_EQ(platform::GameObject::Find("VoskNativeShare")->GetComponents<VoskNativeShare>().size(), 1u);
}

}  // namespace
