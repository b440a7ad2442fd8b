#include "platform/device/DesktopDeviceUtilities.h"
#include "platform/device/StoredIdentifier.h"
#include "platform/storage/TestSupport.h"

#include <gtest/gtest.h>
#include <deque>
#include <map>

namespace platform {
namespace {

using testing::environmentOf;
using testing::TempFolder;

TEST(DesktopDeviceUtilitiesTest, TheDeviceIdentifierIsStableAcrossRuns) {
    TempFolder folder;
    std::string identifier = DesktopDeviceUtilities(folder.path()).deviceUniqueIdentifier();
    EXPECT_TRUE(StoredIdentifier::isWellFormed(identifier, StoredIdentifier::Form::Hex32)) << identifier;
    EXPECT_EQ(DesktopDeviceUtilities(folder.path()).deviceUniqueIdentifier(), identifier);
    TempFolder other;
    EXPECT_NE(DesktopDeviceUtilities(other.path()).deviceUniqueIdentifier(), identifier);
}

TEST(DesktopDeviceUtilitiesTest, CountryAndLanguageComeFromTheLocale) {
    struct Case {
        std::map<std::string, std::string> environment;
        std::string country;
        SystemLanguage language;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "de_DE.UTF-8"}}, "DE", SystemLanguage::German},
        {{{"LANG", "zh_CN.UTF-8"}}, "CN", SystemLanguage::ChineseSimplified},
        {{{"LANG", "zh_TW.Big5"}}, "TW", SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh"}}, "", SystemLanguage::Chinese},
        {{{"LANG", "pt_BR.UTF-8@euro"}}, "BR", SystemLanguage::Portuguese},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "JP", SystemLanguage::Japanese},
        {{{"LANG", "fr_FR"}, {"LC_MESSAGES", "ja_JP"}, {"LC_ALL", "tr_TR"}}, "TR", SystemLanguage::Turkish},
        {{{"LANG", "C.UTF-8"}}, "", SystemLanguage::Unknown},
        {{{"LANG", "fi_FI"}}, "FI", SystemLanguage::Unknown},
        {{}, "", SystemLanguage::Unknown},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        DesktopDeviceUtilities device(folder.path(), environmentOf(c.environment));
        SCOPED_TRACE(c.country);
        EXPECT_EQ(device.countryCode(), c.country);
        EXPECT_EQ(device.systemLanguage(), c.language);
    }
}

TEST(DesktopDeviceUtilitiesTest, FreeSpaceIsReadForTheDataFolder) {
    TempFolder folder;
    DesktopDeviceUtilities device(folder / "not" / "made" / "yet");
    auto free = device.freeDiskBytes();
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0u);

    device.script().freeDiskBytes = std::optional<std::uint64_t>((1999ull << 20) + 5);
    EXPECT_EQ(device.freeDiskMegabytes(), 1999);
    device.script().freeDiskBytes = std::optional<std::uint64_t>();
    EXPECT_EQ(device.freeDiskMegabytes(), 0) << "unknown free space counts as none";
}

TEST(DesktopDeviceUtilitiesTest, ScreenClipboardAndInstallerAreRecorded) {
    TempFolder folder;
    DesktopDeviceUtilities device(folder.path(), environmentOf({}));
    device.setScreenSize(1280, 720);
    EXPECT_EQ(device.safeArea(), (ScreenRect{0, 0, 1280, 720}));
    device.script().safeArea = ScreenRect{0, 40, 1280, 640};
    EXPECT_EQ(device.safeArea(), (ScreenRect{0, 40, 1280, 640}));

    EXPECT_FALSE(device.keepScreenAwake());
    device.setKeepScreenAwake(true);
    EXPECT_TRUE(device.keepScreenAwake());
    device.copyToClipboard("invite code");
    EXPECT_EQ(device.clipboardText(), "invite code");
    device.installPackage(folder / "update.apk");
    EXPECT_EQ(device.installedPackages(), std::vector<std::filesystem::path>{folder / "update.apk"});

    device.script().countryCode = "KR";
    EXPECT_EQ(device.countryCode(), "KR");
    EXPECT_EQ(device.recorder().latestCalls(),
              (std::deque<std::string>{"safeArea", "safeArea", "setKeepScreenAwake", "copyToClipboard",
                                        "installPackage", "countryCode"}));
    EXPECT_FALSE(device.deviceModel().empty());
    EXPECT_FALSE(device.operatingSystem().empty());
    device.script().elapsedRealtimeMilliseconds = 1999;
    EXPECT_EQ(device.elapsedRealtimeMilliseconds(), 1999);
}

TEST(CallRecorderTest, KeepsExactCountsButOnlyTheLatestCalls) {
    CallRecorder recorder;
    for (std::size_t i = 0; i < CallRecorder::kKeptCalls + 44; ++i) recorder.record("safeArea");
    recorder.record("countryCode");
    EXPECT_EQ(recorder.count("safeArea"), CallRecorder::kKeptCalls + 44);
    EXPECT_EQ(recorder.latestCalls().size(), CallRecorder::kKeptCalls);
    EXPECT_EQ(recorder.latestCalls().back(), "countryCode");
}

} // namespace
} // namespace platform
