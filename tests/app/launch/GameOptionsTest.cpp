/*
 * Covers the start-up settings: version comparison, the choice of server environment and its
 * addresses, the store channel, and the build settings file. Options and channel are static state,
 * so tests put their own values in first and reset them at the end. Server addresses come from
 * build settings under "server." plus the environment's name, and the URL getters append the
 * request path to them. Log capture shows which refusals are reported and what they reveal.
 */
#include "app/launch/BuildSettings.h"
#include "app/launch/GameChannel.h"
#include "app/launch/GameOptionsSetting.h"
#include "app/launch/VersionControl.h"

#include "app/AppTestSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Reduces a result to -1, 0 or 1, so the tests depend on the sign of CompareVersion and not on its
// size.
int Sign(int32_t value) { return (value > 0) - (value < 0); }

TEST(VersionControlTest, ComparesDottedVersionsPartByPart) {
    struct Case {
        const char* first;
        const char* second;
        int sign;
    };
    // With equal leading parts the version with more parts is the greater, so "1.2" comes before
    // "1.2.0". Letters compare without regard to case. Leading zeros do not count: in "1.010"
    // against "1.11" the second parts are 10 and 11.
    const Case cases[] = {
        {"1.2.3", "1.2.3", 0}, {"1.2", "1.2.0", -1}, {"2.0", "10.0", -1}, {"1.a", "1.A", 0},
        {"1.10", "1.9", 1},    {"1.09", "1.10", -1}, {"1.2.0", "1.2", 1}, {"1..2", "1..2", 0},
        {"", "", 0},           {"1.3", "1.2.9", 1},  {"0.9.9", "1.0.0", -1},
        // Number parts by value, not by their length as written.
        {"1.9.1", "1.10", -1}, {"1.010", "1.11", -1}, {"1.01", "1.1", 0}, {"1.0", "1.00", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(VersionControl::CompareVersion(c.first, c.second)), c.sign) << c.first << " vs " << c.second;
        // The swapped call must give the opposite sign, which a sort relying on the comparison
        // needs.
        EXPECT_EQ(Sign(VersionControl::CompareVersion(c.second, c.first)), -c.sign) << c.second << " vs " << c.first;
    }
}

class GameOptionsTest : public ::testing::Test {
protected:
    // A null record brings back the default options, so no test sees the environment chosen by the
    // one before.
    void SetUp() override {
        GameOptionsSetting::UseBuildSettings(BuildSettings({{"server.local", "http://127.0.0.1:9000"},
                                                            {"server.awstest", "https://test.example"},
                                                            {"server.awsgold", "https://gold.example"}}));
        GameOptionsSetting::UseRecord(nullptr);
    }
    // Empties the static settings again for tests outside this fixture.
    void TearDown() override {
        GameOptionsSetting::UseBuildSettings(BuildSettings());
        GameOptionsSetting::UseRecord(nullptr);
    }
    apptest::LogCapture log_;
};

// Several getters are called, but the default options are set up and warned about once.
TEST_F(GameOptionsTest, DefaultsWarnOnceAndAnswerTheProductionServer) {
    EXPECT_EQ(GameOptionsSetting::ServerEnv(), "awsgold");
    EXPECT_EQ(GameOptionsSetting::GetUpdateCheckUrl(), "https://gold.example/hot_update_check");
    EXPECT_EQ(GameOptionsSetting::GetRouterUrl(), "https://gold.example/get_router_path");
    EXPECT_EQ(GameOptionsSetting::ServerList(), (std::vector<std::string>{"local", "awstest", "awsgold"}));
    auto texts = log_.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "[W] Use default release game options"), 1);
}

// A refused name leaves the earlier choice in place and logs one error line. The log is cleared
// after the valid switch, so the two lines belong to the two refusals.
TEST_F(GameOptionsTest, ServerNameSwitchesOnlyToListedEnvironments) {
    EXPECT_TRUE(GameOptionsSetting::SetServerName("awstest"));
    EXPECT_EQ(GameOptionsSetting::GetUpdateCheckUrl(), "https://test.example/hot_update_check");
    log_.clear();
    EXPECT_FALSE(GameOptionsSetting::SetServerName("AWSTEST2"));
    EXPECT_FALSE(GameOptionsSetting::SetServerName("Local"));  // ordinal comparison
    EXPECT_EQ(GameOptionsSetting::ServerEnv(), "awstest");
    ASSERT_EQ(log_.lines().size(), 2u);
    EXPECT_EQ(log_.lines()[0].first, Log::Channel::Error);
    EXPECT_NE(log_.lines()[0].second.find("Invalid server env name"), std::string::npos);
}

// First the environment is listed but has no address in the build settings; then the default
// environment is used with no settings at all. Both must give an empty result rather than a bare
// path.
TEST_F(GameOptionsTest, NoEntryOrNoAddressGivesNoUrl) {
    auto record = std::make_unique<GameOptionsSetting>();
    record->serviceEnv = "staging";
    record->serviceList = {"staging"};
    GameOptionsSetting::UseRecord(std::move(record));
    EXPECT_FALSE(GameOptionsSetting::GetUpdateCheckUrl());
    EXPECT_FALSE(GameOptionsSetting::GetRouterUrl());

    GameOptionsSetting::UseBuildSettings(BuildSettings());
    GameOptionsSetting::UseRecord(nullptr);
    EXPECT_FALSE(GameOptionsSetting::GetUpdateCheckUrl()) << "an unfilled address must not give \"/hot_update_check\"";
}

// The override covers the environment chosen at the time, so switching to another one brings back
// that one's configured address.
TEST_F(GameOptionsTest, ServerOverrideReplacesTheChosenEnvironmentsAddress) {
    GameOptionsSetting::OverrideBaseUrl("http://127.0.0.1:4321");
    EXPECT_EQ(GameOptionsSetting::GetUpdateCheckUrl(), "http://127.0.0.1:4321/hot_update_check");
    ASSERT_TRUE(GameOptionsSetting::SetServerName("awstest"));
    EXPECT_EQ(GameOptionsSetting::GetUpdateCheckUrl(), "https://test.example/hot_update_check");
}

TEST(GameChannelTest, VendorPackageAndStoreLink) {
    apptest::LogCapture log;
    // A missing source and a source that returns empty text both fall back to "Official".
    GameChannel::SetVendorSource({});
    EXPECT_EQ(GameChannel::GetOfficialChannelVendor(), "Official");
    GameChannel::SetVendorSource([] { return std::string("douyin"); });
    EXPECT_EQ(GameChannel::GetChannelName(), "TT");
    GameChannel::SetVendorSource([] { return std::string(); });
    EXPECT_EQ(GameChannel::GetStoreChannel(), "Official");
    GameChannel::SetVendorSource({});

    GameChannel::SetPackageIdentifier("com.example.gamec1");
    EXPECT_TRUE(GameChannel::IsOfficialChannelC1());
    // Covers an identifier too short to contain "c1".
    GameChannel::SetPackageIdentifier("c");
    EXPECT_FALSE(GameChannel::IsOfficialChannelC1());

    std::vector<std::string> opened;
    // The opener holds a reference to a local vector, so it has to be cleared before the test
    // returns.
    GameChannel::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    GameChannel::SetStoreLink("https://store.example/app/", "");
    // Without a store id the base link is still opened, and the gap is only warned about.
    GameChannel::OpenAPPStore();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/app/"});
    EXPECT_EQ(log.texts().back(), "[W] current channel missing apple store id!");
    GameChannel::SetStoreLink("https://store.example/app/", "id42");
    EXPECT_EQ(GameChannel::GetAppleStoreUrl(), "https://store.example/app/id42");
    GameChannel::SetUrlOpener({});
    GameChannel::SetStoreLink("", "");
}

TEST(BuildSettingsTest, ReadsTextValuesAndRefusesBadFilesWithoutShowingThem) {
    apptest::LogCapture log;
    apptest::TempDir dir;
    // A missing file counts as empty settings and logs nothing, unlike the unreadable ones below.
    EXPECT_EQ(BuildSettings::Load(dir.path() / "missing.json").Get("a"), "");
    EXPECT_TRUE(log.lines().empty());

    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // runs. The number 5 is not text and reads as empty.
    std::ofstream(dir.path() / "good.json") << R"({"sdk.token":"s3cret","n":5})";
    BuildSettings good = BuildSettings::Load(dir.path() / "good.json");
    EXPECT_EQ(good.Get("sdk.token"), "s3cret");
    EXPECT_EQ(good.Get("n"), "");

    std::ofstream(dir.path() / "bad.json") << R"(["s3cret")";
    EXPECT_EQ(BuildSettings::Load(dir.path() / "bad.json").Get("sdk.token"), "");
    // The value alone fills the size limit, so the JSON around it pushes the file over.
    std::ofstream(dir.path() / "big.json") << "{\"k\":\"" << std::string(BuildSettings::kMaxFileBytes, 'x') << "\"}";
    EXPECT_EQ(BuildSettings::Load(dir.path() / "big.json").Get("k"), "");
    // One line for each of the two refused files, and neither may quote the file's content.
    ASSERT_EQ(log.lines().size(), 2u);
    for (const auto& line : log.texts()) EXPECT_EQ(line.find("s3cret"), std::string::npos);
}

} // namespace
