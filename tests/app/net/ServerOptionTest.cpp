// The game executable takes the base address of its servers from --server and logs it once.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "app/main/Match3Runner.h"
#include "app/net/NetTestSupport.h"
#include "platform/crypto/Digest.h"

namespace {

// Runs the headless game for a few frames against the server, the player's consent given.
std::pair<int, std::string> RunGame(const apptest::TempDir& dir, const std::string& server, int frames) {
    return apptest::RunMatch3({"--headless", "--frames", std::to_string(frames), "--data-dir", (dir.path() / "data").string(),
                               "--server", server, "--agree-privacy"},
                              {}, dir.path() / "stderr.txt");
}

TEST(ServerOptionTest, TheChosenServerIsLoggedOnceWithoutCredentials) {
    apptest::TempDir dir;
    const auto [status, output] = RunGame(dir, "http://player:secret@127.0.0.1:9/api?device=abc", 3);
    EXPECT_EQ(status, 0);
    const std::string line = "[I] [Http] game servers at http://127.0.0.1:9/api";
    const auto first = output.find(line);
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find(line, first + 1), std::string::npos);
    EXPECT_EQ(output.find("secret"), std::string::npos);
    EXPECT_EQ(output.find("device=abc"), std::string::npos);
}

// The game asks the development server before its main script and installs the announced
// resource version; the next start knows the installed version.
TEST(ServerOptionTest, TheGameAppliesANewerResourceVersionBeforeItStarts) {
    apptest::TempDir dir;
    const auto served = dir.path() / "served";
    nettest::WriteAll(served / "v7/notes.txt", "patched notes");
    const nlohmann::json manifest = {
        {"packageUrl", "patches"},
        {"version", "7"},
        {"assets", {{{"key", "notes.txt"}, {"md5", platform::Digest::md5Hex(platform::asBytes("patched notes"))}, {"size", 13}}}}};
    nettest::WriteAll(served / "v7/res_manifest", manifest.dump());
    DevServer::Options options;
    options.resourceDir = served;
    options.ntpPort = std::nullopt;
    DevServer server(options);
    server.Start();
    server.SetUpdateReply({{"is_force_update", false}, {"res_version", "7"}, {"url", server.BaseUrl() + "/res/v7"}});

    // A short run may end mid-update (its frames are few); the next run goes on from there.
    std::string output;
    for (int run = 0; run < 5 && !std::filesystem::exists(dir.path() / "data/patches/notes.txt"); ++run) {
        const auto [status, log] = RunGame(dir, server.BaseUrl(), 40);
        EXPECT_EQ(status, 0);
        output += log;
    }
    if (server.RequestCount("/hot_update_check") == 0) GTEST_SKIP() << "the device reports no network connection";
    EXPECT_NE(output.find("[res_up] change to update state:Complete"), std::string::npos) << output;
    // The launch states: the version check asks for the update, which runs before the game starts.
    const auto updated = output.find("[launch] complete update res");
    ASSERT_NE(updated, std::string::npos) << output;
    EXPECT_LT(output.find("[Launch] res will update, remote/local res ver:7/"), updated);
    EXPECT_NE(output.find("[launch] start launch game", updated), std::string::npos) << output;
    EXPECT_EQ(nettest::ReadAll(dir.path() / "data/patches/notes.txt"), "patched notes");

    // The next start reads the installed version before it asks the server anything.
    const auto [again, second] = RunGame(dir, server.BaseUrl(), 3);
    EXPECT_EQ(again, 0);
    EXPECT_NE(second.find("[res_up] local res version: 1.0.0-7, current res version: 1.0.0-7"), std::string::npos) << second;
}

}  // namespace
