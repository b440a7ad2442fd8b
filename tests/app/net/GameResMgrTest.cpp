// The hot update against the development server: a fresh update applies, a wrong MD5 stops with
// the old version intact, nothing new completes at once, partials of another manifest version
// are not spliced, manifests that point outside the patch folder are refused, and a switch that
// fails or is killed leaves one whole version installed.

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/net/GameResMgr.h"
#include "app/net/FileDownloader.h"
#include "app/net/NetTestSupport.h"
#include "app/net/PatchSwitch.h"
#include "app/util/Util.h"
#include "platform/crypto/Digest.h"
#include "platform/storage/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using State = GameResMgr::ResUpdateState;
using Error = GameResMgr::ErrorCode;

class GameResMgrTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        dataDir_ = files_.path() / "data";
        fs::create_directories(dataDir_);
        prefs_ = std::make_shared<platform::SqlitePreferenceStore>(dataDir_ / "prefs.sqlite");
        Util::SetPreferenceSource([this] { return prefs_; });
        GameResMgr::FreeInstance();
    }
    void TearDown() override {
        GameResMgr::FreeInstance();
        Util::SetPreferenceSource({});
        NetTest::TearDown();
    }

    // Serves files under /res/v<version>/ with a manifest listing them (md5 overrides per key).
    void Publish(int version, const std::vector<std::pair<std::string, std::string>>& files,
                 const std::map<std::string, std::string>& wrongMd5 = {}, const std::string& packageUrl = "patches") {
        nlohmann::json assets = nlohmann::json::array();
        for (const auto& [key, content] : files) {
            nettest::WriteAll(Served("v" + std::to_string(version) + "/" + key), content);
            const auto wrong = wrongMd5.find(key);
            assets.push_back({{"key", key},
                              {"md5", wrong != wrongMd5.end() ? wrong->second : platform::Digest::md5Hex(platform::asBytes(content))},
                              {"size", content.size()}});
        }
        const nlohmann::json manifest = {{"packageUrl", packageUrl}, {"version", std::to_string(version)}, {"assets", assets}};
        nettest::WriteAll(Served("v" + std::to_string(version) + "/res_manifest"), manifest.dump());
    }

    // Runs an update of the given version to its end (Complete or OnError).
    std::vector<State> RunUpdate(int version, Error* error = nullptr) {
        GameResMgr& manager = GameResMgr::Instance();
        manager.Initialize(dataDir_, "1.0.0");
        manager.SetRemoteResUrl(Url("/res/v" + std::to_string(version)));
        std::vector<State> states;
        manager.StartUpdateRes([&states](State s) { states.push_back(s); }, nullptr,
                               [error](Error code, std::function<void()>, std::function<void()>) {
                                   if (error) *error = code;
                               });
        PumpUntil([&] {
            manager.Update();
            return manager.State() == State::Complete || manager.State() == State::OnError;
        });
        return states;
    }

    fs::path Patch(const std::string& key) const { return dataDir_ / "patches" / key; }

    fs::path dataDir_;
    std::shared_ptr<platform::SqlitePreferenceStore> prefs_;
};

TEST_F(GameResMgrTest, AFreshUpdateAppliesAndRecordsTheVersion) {
    Publish(12, {{"lua/main.lua.bytes", "new main"}, {"json/a.json", "{}"}});
    nettest::WriteAll(Patch("stale.txt"), "no longer listed");
    const auto states = RunUpdate(12);
    EXPECT_EQ(states, (std::vector<State>{State::GetResManifest, State::CheckLocalRes, State::DownloadRes,
                                          State::ApplyLatestDownloadedRes, State::Complete}));
    EXPECT_EQ(nettest::ReadAll(Patch("lua/main.lua.bytes")), "new main");
    EXPECT_TRUE(fs::exists(Patch("res_manifest")));
    EXPECT_FALSE(fs::exists(Patch("stale.txt")));
    EXPECT_FALSE(fs::exists(dataDir_ / "temp"));
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 12);
    EXPECT_EQ(prefs_->GetString(GameResMgr::KEY_RES_APP_VERSION_INFO), "1.0.0");

    // A second run with nothing new completes at once, without downloads.
    GameResMgr::FreeInstance();
    const int32_t fetched = server_->RequestCount("/res/v12/json/a.json");
    EXPECT_EQ(RunUpdate(12), (std::vector<State>{State::GetResManifest, State::CheckLocalRes,
                                                 State::ApplyLatestDownloadedRes, State::Complete}));
    EXPECT_EQ(server_->RequestCount("/res/v12/json/a.json"), fetched);
    EXPECT_TRUE(GameResMgr::Instance().IsPatchesResAvailable());
}

TEST_F(GameResMgrTest, AWrongMd5StopsBeforeAnythingInstalledChanges) {
    Publish(11, {{"a.txt", "old a"}, {"b.txt", "old b"}});
    RunUpdate(11);
    ASSERT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 11);
    const std::string installedManifest = nettest::ReadAll(Patch("res_manifest"));

    Publish(12, {{"a.txt", "new a"}, {"b.txt", "new b"}}, {{"b.txt", std::string(32, '0')}});
    GameResMgr::FreeInstance();
    Error error = Error::Error_None;
    const auto states = RunUpdate(12, &error);
    EXPECT_EQ(states.back(), State::OnError);
    EXPECT_EQ(error, Error::Error_ApplyLatestDownloadedRes);
    EXPECT_EQ(nettest::ReadAll(Patch("a.txt")), "old a");  // not even the good file moved
    EXPECT_EQ(nettest::ReadAll(Patch("b.txt")), "old b");
    EXPECT_EQ(nettest::ReadAll(Patch("res_manifest")), installedManifest);
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 11);
}

TEST_F(GameResMgrTest, APartialOfAnotherManifestVersionIsNotSpliced) {
    Publish(13, {{"big.bin", nettest::Pattern(20000)}});
    // A partial left by an update to an older version of this file.
    nettest::WriteAll(dataDir_ / "temp" / "big.bin_dl", std::string(5000, 'o'));
    nettest::WriteAll(dataDir_ / "temp" / "big.bin_dl.want", "0123456789abcdef0123456789abcdef 20000");
    const auto states = RunUpdate(13);
    EXPECT_EQ(states.back(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("big.bin")), nettest::Pattern(20000));
}

TEST_F(GameResMgrTest, ManifestsAndAddressesThatLeaveTheirFoldersAreRefused) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string packageUrl;
    };
    const std::vector<Case> cases = {
        {{{"../escape.txt", "x"}}, "patches"},
        {{{"a/../../escape.txt", "x"}}, "patches"},
        {{{"ok.txt", "x"}}, "../elsewhere"},
        {{{"ok.txt", "x"}}, "other"},
        {{{"newdir/", "x"}}, "patches"},  // names no file: its download could never end
        {{{"a//b.txt", "x"}}, "patches"},
    };
    int version = 20;
    for (const Case& c : cases) {
        // Absolute keys are written by hand: the server folder cannot hold them.
        Publish(version, c.files, {}, c.packageUrl);
        GameResMgr::FreeInstance();
        Error error = Error::Error_None;
        EXPECT_EQ(RunUpdate(version, &error).back(), State::OnError) << c.packageUrl;
        EXPECT_EQ(error, Error::Error_GetResManifest);
        ++version;
    }
    const nlohmann::json absolute = {{"packageUrl", "patches"}, {"version", "30"},
                                     {"assets", {{{"key", "/etc/passwd"}, {"md5", "x"}, {"size", 1}}}}};
    nettest::WriteAll(Served("v30/res_manifest"), absolute.dump());
    GameResMgr::FreeInstance();
    EXPECT_EQ(RunUpdate(30).back(), State::OnError);
    EXPECT_FALSE(fs::exists(files_.path() / "escape.txt"));
    EXPECT_FALSE(fs::exists(dataDir_ / "escape.txt"));

    GameResMgr::FreeInstance();
    GameResMgr& refused = GameResMgr::Instance();
    refused.Initialize(dataDir_, "1.0.0");
    refused.SetRemoteResUrl("http://updates.invalid/res");
    refused.StartUpdateRes(nullptr, nullptr, nullptr);
    EXPECT_EQ(refused.State(), State::OnError);
}

}  // namespace

namespace {

TEST_F(GameResMgrTest, AConnectionDroppedMidFileResumesWhereItStopped) {
    const std::string content = nettest::Pattern(300000);
    Publish(14, {{"big.bin", content}});
    server_->SetDropAfter("/res/v14/big.bin", 100000);
    GameResMgr& manager = GameResMgr::Instance();
    manager.Initialize(dataDir_, "1.0.0");
    manager.SetRemoteResUrl(Url("/res/v14"));
    manager.StartUpdateRes(nullptr, nullptr, nullptr);
    // The first try breaks off; the partial keeps what came, and the retry asks for the rest.
    ASSERT_TRUE(PumpUntil([&] {
        manager.Update();
        return server_->RequestCount("/res/v14/big.bin") >= 1 && fs::exists(dataDir_ / "temp" / "big.bin_dl") &&
               fs::file_size(dataDir_ / "temp" / "big.bin_dl") >= 100000;
    }));
    server_->SetDropAfter("/res/v14/big.bin", 0);
    ASSERT_TRUE(PumpUntil([&] {
        manager.Update();
        return manager.State() == State::Complete || manager.State() == State::OnError;
    }));
    EXPECT_EQ(manager.State(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("big.bin")), content);
    EXPECT_GE(server_->RequestCount("/res/v14/big.bin"), 2);  // resumed, within the four tries
    EXPECT_LE(server_->RequestCount("/res/v14/big.bin"), 4);
}

TEST_F(GameResMgrTest, FilesDownloadedBeforeARestartAreAppliedByTheNextRun) {
    Publish(15, {{"a.txt", "fresh a"}, {"b.txt", "fresh b"}});
    // The earlier run was killed after its downloads, before the apply step.
    nettest::WriteAll(dataDir_ / "temp" / "a.txt", "fresh a");
    nettest::WriteAll(dataDir_ / "temp" / "b.txt", "fresh b");
    const auto states = RunUpdate(15);
    EXPECT_EQ(states, (std::vector<State>{State::GetResManifest, State::CheckLocalRes, State::ApplyLatestDownloadedRes,
                                          State::Complete}));
    EXPECT_EQ(server_->RequestCount("/res/v15/a.txt"), 0);
    EXPECT_EQ(nettest::ReadAll(Patch("b.txt")), "fresh b");
}

TEST_F(GameResMgrTest, ErrorsOfferARetryOfTheFailedStepOrACancel) {
    Publish(16, {{"a.txt", "a"}});
    server_->SetStatus("/res/v16/a.txt", 503);
    std::function<void()> retry;
    std::function<void()> cancel;
    Error error = Error::Error_None;
    GameResMgr& manager = GameResMgr::Instance();
    manager.Initialize(dataDir_, "1.0.0");
    manager.SetRemoteResUrl(Url("/res/v16"));
    manager.StartUpdateRes(nullptr, nullptr, [&](Error code, std::function<void()> ok, std::function<void()> no) {
        error = code;
        retry = std::move(ok);
        cancel = std::move(no);
    });
    ASSERT_TRUE(PumpUntil([&] { manager.Update(); return manager.State() == State::OnError; }));
    EXPECT_EQ(error, Error::Error_DownloadFile);
    EXPECT_EQ(server_->RequestCount("/res/v16/a.txt"), 4);  // one try and three retries

    server_->SetStatus("/res/v16/a.txt", 0);
    const auto again = retry;
    again();
    ASSERT_TRUE(PumpUntil([&] { manager.Update(); return manager.State() == State::Complete; }));
    EXPECT_EQ(nettest::ReadAll(Patch("a.txt")), "a");

    // Too little room: the check stops before any download; a cancel keeps the installed files.
    nettest::WriteAll(Served("v17/res_manifest"),
                      nlohmann::json({{"packageUrl", "patches"}, {"version", "17"},
                                      {"assets", {{{"key", "huge.bin"}, {"md5", "x"}, {"size", 100 * 1048576}}}}})
                          .dump());
    app_.device().script().freeDiskBytes = std::optional<uint64_t>(99ull * 1048576);
    GameResMgr::FreeInstance();
    error = Error::Error_None;
    GameResMgr& next = GameResMgr::Instance();
    next.Initialize(dataDir_, "1.0.0");
    next.SetRemoteResUrl(Url("/res/v17"));
    next.StartUpdateRes(nullptr, nullptr, [&](Error code, std::function<void()> ok, std::function<void()> no) {
        error = code;
        retry = std::move(ok);
        cancel = std::move(no);
    });
    ASSERT_TRUE(PumpUntil([&] { return next.State() == State::OnError; }));
    EXPECT_EQ(error, Error::Error_NotEnoughAvailableSpace);
    const auto giveUp = cancel;
    giveUp();
    EXPECT_EQ(next.State(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("a.txt")), "a");  // still listed by the installed manifest
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 16);
}

}  // namespace

namespace {

TEST_F(GameResMgrTest, NullEntriesAreLoggedByIndexAndSkipped) {
    nettest::WriteAll(Served("v18/a.txt"), "a");
    const nlohmann::json manifest = {
        {"packageUrl", "patches"},
        {"version", "18"},
        {"assets", {{{"key", "a.txt"}, {"md5", platform::Digest::md5Hex(platform::asBytes("a"))}, {"size", 1}}, nullptr}}};
    nettest::WriteAll(Served("v18/res_manifest"), manifest.dump());
    EXPECT_EQ(RunUpdate(18).back(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("a.txt")), "a");
    EXPECT_THAT(log_.texts(), ::testing::Contains(::testing::HasSubstr("[res_up] found null asset, index: 1")));
}

}  // namespace

namespace {

struct Killed {};

std::map<std::string, std::string> Installed(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "res_manifest")
            files[entry.path().lexically_relative(folder).string()] = nettest::ReadAll(entry.path());
    return files;
}

class GameResMgrSwitchTest : public GameResMgrTest {
protected:
    void TearDown() override {
        PatchSwitch::SetStepHook({});
        GameResMgrTest::TearDown();
    }
    // Version 11 installed; version 12 changes a file, adds one and drops one in a subfolder.
    void InstallOldAndPublishNew() {
        Publish(11, {{"a.txt", "old a"}, {"sub/x.txt", "old x"}});
        ASSERT_EQ(RunUpdate(11).back(), State::Complete);
        Publish(12, {{"a.txt", "new a"}, {"b/c.txt", "new c"}});
        GameResMgr::FreeInstance();
    }
    const std::map<std::string, std::string> old_ = {{"a.txt", "old a"}, {"sub/x.txt", "old x"}};
    const std::map<std::string, std::string> new_ = {{"a.txt", "new a"}, {"b/c.txt", "new c"}};
};

TEST_F(GameResMgrSwitchTest, ARenameFailingMidSwitchKeepsTheOldVersionAndTheRetryInstallsTheNew) {
    InstallOldAndPublishNew();
    PatchSwitch::SetStepHook([](PatchSwitch::Step step) {
        if (step == PatchSwitch::Step::MoveNewIn) throw fs::filesystem_error("rename", std::make_error_code(std::errc::io_error));
    });
    Error error = Error::Error_None;
    EXPECT_EQ(RunUpdate(12, &error).back(), State::OnError);
    EXPECT_EQ(error, Error::Error_ApplyLatestDownloadedRes);
    EXPECT_EQ(Installed(dataDir_ / "patches"), old_);
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 11);

    // An offline start runs the old version whole.
    GameResMgr::FreeInstance();
    GameResMgr::Instance().Initialize(dataDir_, "1.0.0");
    EXPECT_TRUE(GameResMgr::Instance().IsPatchesResAvailable());
    EXPECT_EQ(GameResMgr::Instance().CurrentLocalResVerison(), 11);

    PatchSwitch::SetStepHook({});
    GameResMgr::FreeInstance();
    EXPECT_EQ(RunUpdate(12).back(), State::Complete);
    EXPECT_EQ(Installed(dataDir_ / "patches"), new_);  // the stale subfolder file went with the switch
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 12);
}

TEST_F(GameResMgrSwitchTest, AKillBetweenTheRenamesIsFinishedByTheNextStart) {
    InstallOldAndPublishNew();
    PatchSwitch::SetStepHook([](PatchSwitch::Step step) {
        if (step == PatchSwitch::Step::MoveNewIn) throw Killed{};
    });
    EXPECT_THROW(RunUpdate(12), Killed);
    EXPECT_FALSE(fs::exists(dataDir_ / "patches"));  // the window the journal covers

    PatchSwitch::SetStepHook({});
    GameResMgr::FreeInstance();
    GameResMgr& next = GameResMgr::Instance();
    next.Initialize(dataDir_, "1.0.0");
    EXPECT_EQ(Installed(dataDir_ / "patches"), new_);
    EXPECT_EQ(next.CurrentResVersion(), 12);
    EXPECT_EQ(next.CurrentLocalResVerison(), 12);
    EXPECT_TRUE(next.IsPatchesResAvailable());
}

TEST_F(GameResMgrTest, UpperCaseMd5sMatchAndApplyRetriesAreBounded) {
    const std::string content = "upper";
    std::string upper = platform::Digest::md5Hex(platform::asBytes(content));
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Publish(31, {{"u.txt", content}}, {{"u.txt", upper}});
    EXPECT_EQ(RunUpdate(31).back(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("u.txt")), content);

    // A file that never matches its listed MD5: a player who always answers "retry" still gets
    // to the game, with the installed version.
    Publish(32, {{"u.txt", "other"}}, {{"u.txt", std::string(32, 'f')}});
    GameResMgr::FreeInstance();
    GameResMgr& manager = GameResMgr::Instance();
    manager.Initialize(dataDir_, "1.0.0");
    manager.SetRemoteResUrl(Url("/res/v32"));
    std::function<void()> retry;
    int errors = 0;
    manager.StartUpdateRes(nullptr, nullptr, [&](Error, std::function<void()> ok, std::function<void()>) {
        ++errors;
        retry = std::move(ok);
    });
    ASSERT_TRUE(PumpUntil([&] {
        manager.Update();
        if (manager.State() == State::OnError && retry) {
            const auto again = std::exchange(retry, nullptr);
            again();
        }
        return manager.State() == State::Complete || errors > 20;
    }));
    EXPECT_EQ(manager.State(), State::Complete);
    EXPECT_EQ(nettest::ReadAll(Patch("u.txt")), content);
    EXPECT_EQ(prefs_->GetInt(GameResMgr::KEY_RES_VERSION_INFO), 31);
}

TEST_F(GameResMgrTest, ADownloadLongerThanItsListedSizeFails) {
    Publish(33, {{"big.bin", nettest::Pattern(1000)}});
    nettest::WriteAll(Served("v33/big.bin"), nettest::Pattern(50000));  // the server sends more
    Error error = Error::Error_None;
    EXPECT_EQ(RunUpdate(33, &error).back(), State::OnError);
    EXPECT_EQ(error, Error::Error_DownloadFile);
    std::error_code missing;
    EXPECT_LE(fs::file_size(dataDir_ / "temp" / "big.bin_dl", missing), 1000u);
    EXPECT_FALSE(fs::exists(Patch("big.bin")));
}

TEST_F(GameResMgrTest, AnAbortedDownloadCountsAsFailed) {
    nettest::WriteAll(Served("file.txt"), "x");
    FileDownloader downloader;
    bool failed = false;
    bool succeeded = false;
    // A target without a file name is aborted by the request framework.
    downloader.Download(Url("/res/file.txt"), (files_.path() / "dir/").string(), "x 1", 1, [&] { succeeded = true; },
                        [&] { failed = true; });
    EXPECT_TRUE(PumpUntil([&] { return failed || succeeded; }));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(downloader.IsDownloading());
}

}  // namespace
