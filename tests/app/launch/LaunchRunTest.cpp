// The game executable through its launch: the order of the launch states online and offline, a
// forced update, and the first start that waits for the player's consent.

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include "app/AppTestSupport.h"
#include "app/main/Match3Runner.h"
#include "DevServer.h"
#include "platform/render/Texture.h"

namespace {

// Runs the game as a program of its own and judges it by its exit status and log. All runs of one
// test share a data directory, so what the first run stores is there for the second, while another
// test starts with an empty one.
class LaunchRunTest : public ::testing::Test {
protected:
    // Headless frames at 1/60 s; the run's log.
    std::string Run(int frames, std::initializer_list<std::string> more, std::vector<std::string> environment = {}) {
        std::vector<std::string> arguments = {"--headless", "--frames", std::to_string(frames), "--data-dir",
                                              (dir_.path() / "data").string()};
        arguments.insert(arguments.end(), more);
        const auto [status, log] = apptest::RunMatch3(arguments, std::move(environment), dir_.path() / "stderr.txt");
        // A non-fatal check, because gtest's ASSERT macros need a function that returns void.
        EXPECT_EQ(status, 0) << log;
        return log;
    }
    // Each line comes after the one before it.
    static void ExpectInOrder(const std::string& log, std::initializer_list<const char*> lines) {
        // Each search starts where the last match began, so neighbouring entries may also be found
        // within the same log line.
        std::size_t at = 0;
        for (const char* line : lines) {
            const std::size_t found = log.find(line, at);
            // Ends only this helper on failure; the calling test goes on to its remaining checks.
            ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << log;
            at = found;
        }
    }
    DevServer::Options ServerOptions() {
        DevServer::Options options;
        options.ntpPort = std::nullopt;
        return options;
    }

    apptest::TempDir dir_;
};

TEST_F(LaunchRunTest, OfflineTheLaunchGoesOnWithTheInstalledResources) {
    // 150 frames at 1/60 s give the launch 2.5 s of game time. No server is named, so the version
    // check has nobody to ask and must not hold up the launch.
    const std::string log = Run(150, {"--agree-privacy"});
    ExpectInOrder(log, {"[launch] privacy policy agreed, device identifier ready, SDKs started", "[launch] launch helper loaded",
                        "[launch] init res done. app_ver:1.0.0 res_ver:0", "[launch] complete init res",
                        "[launch] launch helper released", "[launch] start launch game", "[main] awake",
                        "[screens] start", "[launch] loading screen done", "[launch] complete launch game"});
    EXPECT_EQ(log.find("[AT]"), std::string::npos) << "the stand-in asks for no real name unless told to";
}

TEST_F(LaunchRunTest, TheStandInToldOnTheCommandLineAsksForTheRealNameOnceTheScriptsStartIt) {
    const std::string log = Run(150, {"--agree-privacy", "--ask-real-name"});
    ExpectInOrder(log, {"[main] awake", "[AT] the desktop stand-in asks for the player's real name"});
    EXPECT_EQ(log.find("real-name form can not found the canvas"), std::string::npos) << log;
}

TEST_F(LaunchRunTest, OnlineTheVersionCheckAsksTheServerFirst) {
    DevServer server(ServerOptions());
    server.Start();
    // A resource version of "0" means no update, so the launch should run on to the main script.
    server.SetUpdateReply({{"is_force_update", false}, {"res_version", "0"}});
    const std::string log = Run(60, {"--agree-privacy", "--server", server.BaseUrl()});
    // Without a network connection the step never sends its request, and the run would only repeat
    // the offline case.
    if (server.RequestCount("/hot_update_check") == 0) GTEST_SKIP() << "the device reports no network connection";
    ExpectInOrder(log, {"[launch] privacy policy agreed", "[launch] init res done", "[launch] start launch game", "[main] awake"});
    EXPECT_EQ(log.find("check update request error"), std::string::npos) << log;
}

TEST_F(LaunchRunTest, ForcedUpdateStopsAtItsTipNamingTheStore) {
    const auto settings = dir_.path() / "build-settings.json";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the game starts and reads it. The store address expected below is the prefix
    // followed by the app id.
    std::ofstream(settings) << R"({"store.url_prefix": "https://store.example/app/", "store.app_id": "id42"})";
    DevServer server(ServerOptions());
    server.Start();
    // The game reports itself as 1.0.0, so 9.0.0 is newer and forces the update.
    server.SetUpdateReply({{"is_force_update", true}, {"forceupdate_app_version", "9.0.0"}});
    const std::string log = Run(60, {"--agree-privacy", "--server", server.BaseUrl()}, {"M3_BUILD_SETTINGS=" + settings.string()});
    if (server.RequestCount("/hot_update_check") == 0) GTEST_SKIP() << "the device reports no network connection";
    EXPECT_NE(log.find("[launch] a newer app version is required; get it at https://store.example/app/id42"), std::string::npos) << log;
    EXPECT_EQ(log.find("[main] awake"), std::string::npos) << "the launch stops at the tip";

    // The demand is kept: the next start stops there too, without the server.
    const std::string offline = Run(30, {});
    // The second run passes no consent flag either, so reaching the tip shows that the player's
    // consent was kept along with the demand. It has no build settings, so only the start of the
    // message is compared.
    EXPECT_NE(offline.find("[launch] a newer app version is required"), std::string::npos) << offline;
    EXPECT_EQ(offline.find("[main] awake"), std::string::npos);
}

TEST_F(LaunchRunTest, FirstStartShowsTheConsentPanelAndGoesNoFurther) {
    const auto screenshot = dir_.path() / "consent.png";
    // Without --agree-privacy nothing gives consent, so all 90 frames end at the panel, where the
    // screenshot shows it.
    const std::string log = Run(90, {"--screenshot", screenshot.string()});
    EXPECT_EQ(log.find("[launch] privacy policy agreed"), std::string::npos) << log;
    EXPECT_EQ(log.find("[launch] init res done"), std::string::npos) << log;
    // The panel's pale box in the middle of the dimmed loading screen.
    const auto image = platform::Texture::loadFile(screenshot.string());
    // One sample inside the panel and one near the corner are compared with loose bounds, so small
    // changes in colour do not matter as long as the panel is bright and its surroundings are
    // dark.
    const auto box = image->pixel(640, 200);
    EXPECT_GT(box.r, 0.8f);
    EXPECT_GT(box.g, 0.8f);
    const auto dimmed = image->pixel(40, 40);
    EXPECT_LT(dimmed.r, 0.15f);
}

}  // namespace
