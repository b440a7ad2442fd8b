// The game executable takes the base address of its servers from --server and logs it once.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "SignedFileWriter.h"
#include "app/main/Match3Runner.h"
#include "app/net/NetTestSupport.h"
#include "app/root/AppConst.h"
#include "platform/crypto/Digest.h"

namespace {

// Serves version `version` of the resources under /res/v<version>/ with a manifest listing the files.
void PublishResources(const std::filesystem::path& served, int version, const std::vector<std::pair<std::string, std::string>>& files) {
    nlohmann::json assets = nlohmann::json::array();
    for (const auto& [key, content] : files) {
        nettest::WriteAll(served / ("v" + std::to_string(version)) / key, content);
        assets.push_back({{"key", key}, {"md5", platform::Digest::md5Hex(platform::asBytes(content))}, {"size", content.size()}});
    }
    const nlohmann::json manifest = {{"packageUrl", "patches"}, {"version", std::to_string(version)}, {"assets", assets}};
    nettest::WriteAll(served / ("v" + std::to_string(version)) / "res_manifest", manifest.dump());
}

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
    PublishResources(served, 7, {{"notes.txt", "patched notes"}});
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

// The update brings a new main script, signed with the build's key: the game runs it, not the
// packaged one, in the same start that installed it.
TEST(ServerOptionTest, APatchedMainScriptRunsAfterTheUpdate) {
    apptest::TempDir dir;
    const auto served = dir.path() / "served";
    const std::string script = R"(
        function Awake() Log.LogInfo('[patch] patched main awake') end
        function Start() Log.LogInfo('[patch] patched main started') end
    )";
    const platform::Bytes signedScript =
        m3sign::SignAndEncrypt(m3sign::LoadOrCreateDevKey(M3_RES_KEYS_DIR), AppConst::AES(), platform::asBytes(script));
    PublishResources(served, 8, {{"lua/main.lua.bytes", platform::asText(signedScript)}});
    DevServer::Options options;
    options.resourceDir = served;
    options.ntpPort = std::nullopt;
    DevServer server(options);
    server.Start();
    server.SetUpdateReply({{"is_force_update", false}, {"res_version", "8"}, {"url", server.BaseUrl() + "/res/v8"}});

    std::string output;
    for (int run = 0; run < 5 && output.find("[patch] patched main started") == std::string::npos; ++run) {
        const auto [status, log] = RunGame(dir, server.BaseUrl(), 60);
        EXPECT_EQ(status, 0);
        output += log;
    }
    if (server.RequestCount("/hot_update_check") == 0) GTEST_SKIP() << "the device reports no network connection";
    const auto updated = output.find("[res_up] change to update state:Complete");
    const auto awake = output.find("[I] [patch] patched main awake");
    const auto started = output.find("[I] [patch] patched main started");
    ASSERT_NE(updated, std::string::npos) << output;
    ASSERT_NE(started, std::string::npos) << output;
    EXPECT_LT(updated, awake);
    EXPECT_LT(awake, started);
    EXPECT_EQ(output.find("[decode] file sig check error"), std::string::npos) << output;

    // A script signed with any other key is refused and never runs.
    const platform::Bytes foreign = m3sign::SignAndEncrypt(m3sign::LoadOrCreateDevKey(dir.path() / "other-keys"), AppConst::AES(),
                                                           platform::asBytes("Log.LogInfo('[patch] foreign main')"));
    PublishResources(served, 9, {{"lua/main.lua.bytes", platform::asText(foreign)}});
    server.SetUpdateReply({{"is_force_update", false}, {"res_version", "9"}, {"url", server.BaseUrl() + "/res/v9"}});
    std::string refused;
    for (int run = 0; run < 5 && refused.find("[decode] file sig check error: ") == std::string::npos; ++run)
        refused += RunGame(dir, server.BaseUrl(), 60).second;
    EXPECT_NE(refused.find("[decode] file sig check error: "), std::string::npos) << refused;
    EXPECT_EQ(refused.find("[patch] foreign main"), std::string::npos) << refused;
}

}  // namespace
