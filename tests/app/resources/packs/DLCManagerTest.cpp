// Downloadable packs against the development server: a pack is downloaded, installed, mounted
// ahead of the packaged bundles, found by name and uninstalled; files are checked by MD5 before a
// pack counts as installed; outside input that leaves the pack folder is refused before any write;
// a torn index is recovered.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/lua/bindings/AppBindings.h"
#include "app/net/NetTestSupport.h"
#include "app/resources/FileSystem.h"
#include "app/resources/packs/DLCManager.h"
#include "app/root/GameApp.h"
#include "platform/crypto/Digest.h"
#include "platform/lua/LuaState.h"
#include "platform/storage/Paths.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = DLCDownloadState;
using Files = std::vector<std::pair<std::string, std::string>>;

std::string Md5(const std::string& content) { return platform::Digest::md5Hex(platform::asBytes(content)); }

class DLCManagerTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        dataDir_ = files_.path() / "data";
        fs::create_directories(dataDir_);
        platform::Paths::setCurrent(platform::Paths(dataDir_, files_.path() / "package", files_.path() / "tmp"));
        app_.device().script().freeDiskBytes = std::optional<uint64_t>(1ull << 30);
        auto fileSystem = std::make_shared<FileSystem>();
        fileSystem->Init();
        fileSystem->SetupPath(FileSystem::LocPath::Loc_Persistent, dataDir_.string());
        GameApp::App().SetFs(fileSystem);
        StartManager();
    }
    void TearDown() override {
        StopManager();
        NetTest::TearDown();
    }

    // A new manager, as at the start of a process: it reads the index.
    void StartManager() {
        StopManager();
        manager_ = platform::GameObject::Create("Packs")->AddComponent<DLCManager>();
        manager_->SetDownloadBaseUrl(Url("/dlc"));
        manager_->DLCDownloadCallback.Add(
            MakeDelegate<void(State, const std::string&)>([this](State state, const std::string&) { states_.push_back(state); }));
    }
    void StopManager() {
        if (!manager_) return;
        platform::Object::Destroy(manager_->gameObject());
        manager_ = nullptr;
        app_.Step();
    }

    // Serves the files as version `version` of the pack and lists it in the catalogue.
    void Offer(const std::string& alias, const std::string& version, const Files& files) {
        for (const auto& [name, content] : files) nettest::WriteAll(ServedPack(alias, version, name), content);
        manager_->AddOnlineDLCPack(alias, version);
    }
    // The served description, written out (it replaces the one the server makes from the files).
    void Describe(const std::string& alias, const std::string& version, const nlohmann::json& assets) {
        const nlohmann::json description = {{"alias", alias}, {"version", version}, {"app_version_min", "*"},
                                            {"app_version_max", "*"}, {"assets", assets}};
        nettest::WriteAll(ServedPack(alias, version, "dlcpack.json"), description.dump());
    }

    bool DownloadEnded() const { return !manager_->DownloadProcessor() && !manager_->IsPreparingDownload(); }
    // Task retries wait 30 s of real time: five seconds are stepped between the short pumps.
    bool RunUntilEnded(int seconds) {
        for (int second = 0; second < seconds && !DownloadEnded(); second += 5) {
            PumpUntil([&] { return DownloadEnded(); }, 10);
            app_.Step(1, 5.0f);
        }
        return DownloadEnded();
    }
    // Downloads the pack to its end; the states it reported.
    std::vector<State> Download(const std::string& name) {
        states_.clear();
        EXPECT_TRUE(manager_->DownloadDLC(name));
        EXPECT_TRUE(PumpUntil([&] { return DownloadEnded(); }));
        return states_;
    }

    fs::path PackFile(const std::string& alias, const std::string& name) const { return dataDir_ / "dlc" / alias / name; }

    fs::path dataDir_;
    DLCManager* manager_ = nullptr;
    std::vector<State> states_;
};

TEST_F(DLCManagerTest, APackIsDownloadedInstalledMountedAheadOfTheBundlesAndUninstalled) {
    Offer("forest", "2", {{"forest.bundle", "pack bundle"}, {"maps/forest.txt", "forest map"}});
    // The packaged bundle of the same name, in the bundle folder the game searches.
    nettest::WriteAll(files_.path() / "package/bundles/forest.bundle", "packaged bundle");
    GameApp::Fs().AddPath((files_.path() / "package/bundles").string(), ".bundle");

    EXPECT_EQ(Download("forest").back(), State::COMPLETE);
    EXPECT_TRUE(manager_->IsDlcInstalled("forest"));
    EXPECT_FALSE(manager_->IsDlcEnabled("forest"));  // installed, not yet enabled
    EXPECT_EQ(manager_->GetDLCDataByIndex(0), std::make_tuple(true, true, std::string("forest"), std::string("2")));
    EXPECT_EQ(nettest::ReadAll(PackFile("forest", "maps/forest.txt")), "forest map");

    // The index holds the pack for the next process, which enables it at the resource set-up.
    StartManager();
    ASSERT_TRUE(manager_->IsDlcInstalled("forest"));
    GameApp::App().InitGameResource();
    EXPECT_TRUE(manager_->IsDlcEnabled("forest"));  // and enabled a second time below
    std::vector<std::string> installed;
    manager_->DLCInstalledCallback.Add(MakeDelegate<void(const std::string&)>([&](const std::string& n) { installed.push_back(n); }));
    manager_->InstallDLC("forest");
    EXPECT_THAT(installed, ElementsAre("forest"));
    EXPECT_TRUE(manager_->IsDlcEnabled("forest"));
    EXPECT_EQ(GameApp::Fs().GetFilePath("forest.bundle"), PackFile("forest", "forest.bundle").string());
    EXPECT_EQ(GameApp::Fs().LoadText("forest.txt"), "forest map");

    manager_->UnInstallDLC("forest", true);
    EXPECT_FALSE(manager_->IsDlcInstalled("forest"));
    EXPECT_FALSE(manager_->IsDlcEnabled("forest"));
    EXPECT_FALSE(fs::exists(dataDir_ / "dlc/forest"));
    EXPECT_EQ(GameApp::Fs().GetFilePath("forest.bundle"), (files_.path() / "package/bundles/forest.bundle").string());
    StartManager();
    EXPECT_FALSE(manager_->IsDlcInstalled("forest"));
}

// Files already on disk are checked by MD5 on the worker: right ones are kept, wrong ones of the
// right size fetched again; with everything in place the download completes at once.
TEST_F(DLCManagerTest, FilesOnDiskAreCheckedBeforeTheDownloadAndAPresentPackCompletesAtOnce) {
    Offer("forest", "2", {{"kept.bundle", "already right"}, {"stale.bundle", "new content"}});
    nettest::WriteAll(PackFile("forest", "kept.bundle"), "already right");
    nettest::WriteAll(PackFile("forest", "stale.bundle"), "old content");  // same size, other bytes
    EXPECT_EQ(Download("forest").back(), State::COMPLETE);
    EXPECT_EQ(server_->RequestCount("/dlc/forest/2/kept.bundle"), 0);
    EXPECT_EQ(nettest::ReadAll(PackFile("forest", "stale.bundle")), "new content");

    // A second download while one is under way is refused and changes nothing.
    manager_->UnInstallDLC("forest", false);
    states_.clear();
    ASSERT_TRUE(manager_->DownloadDLC("forest"));
    EXPECT_FALSE(manager_->DownloadDLC("forest"));
    EXPECT_THAT(log_.texts(), Contains("[W] [DLC] There was a downloding working."));
    ASSERT_TRUE(PumpUntil([&] { return DownloadEnded(); }));
    EXPECT_THAT(states_, ElementsAre(State::COMPLETE));  // nothing to fetch: no DOWNLOADING
    EXPECT_EQ(server_->RequestCount("/dlc/forest/2/stale.bundle"), 1);
    EXPECT_TRUE(manager_->IsDlcInstalled("forest"));
}

// An asset counts only when its MD5 matches: a wrong one is fetched again a bounded number of
// times, and a transfer that grows past the listed size fails; neither pack gets installed.
TEST_F(DLCManagerTest, AnAssetThatArrivesWrongIsRefetchedABoundedNumberOfTimesAndNeverInstalled) {
    Offer("forest", "2", {{"tree.bundle", "real bytes"}});
    Describe("forest", "2", {{{"asset", "tree.bundle"}, {"md5", std::string(32, 'a')}, {"size", 10}}});
    Offer("desert", "1", {{"sand.bundle", std::string(5000, 's')}});
    Describe("desert", "1", {{{"asset", "sand.bundle"}, {"md5", Md5("small")}, {"size", 5}}});
    Offer("cave", "1", {{"rock.bundle", "shrt"}});
    Describe("cave", "1", {{{"asset", "rock.bundle"}, {"md5", Md5("longer rock")}, {"size", 11}}});

    for (const std::string alias : {"forest", "cave"}) {
        EXPECT_EQ(Download(alias).back(), State::STOP) << alias;
        EXPECT_EQ(server_->RequestCount("/dlc/" + alias + "/" + (alias == "forest" ? "2/tree" : "1/rock") + ".bundle"),
                  DLCDownloadProcessor::MaxAssetAttempts);
        EXPECT_TRUE(fs::is_empty(dataDir_ / "dlc" / alias)) << alias;
        EXPECT_FALSE(manager_->IsDlcInstalled(alias));
    }

    states_.clear();
    ASSERT_TRUE(manager_->DownloadDLC("desert"));
    ASSERT_TRUE(RunUntilEnded(400));
    EXPECT_THAT(states_, ElementsAre(State::STOP));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("HTTP download larger than the expected 5 bytes")));
    EXPECT_EQ(server_->RequestCount("/dlc/desert/1/sand.bundle"), DLCDownloadProcessor::AssetTaskRetryCount + 1);
    EXPECT_FALSE(fs::exists(PackFile("desert", "sand.bundle")));
    std::error_code missing;
    EXPECT_LE(fs::file_size(PackFile("desert", "sand.bundle_dl"), missing), 5u);
    EXPECT_FALSE(manager_->IsDlcInstalled("desert"));
}

TEST_F(DLCManagerTest, ADroppedConnectionResumesAndProgressCountsTheBytes) {
    const std::string content = nettest::Pattern(30000);
    Offer("forest", "2", {{"big.bundle", content}});
    server_->SetDropAfter("/dlc/forest/2/big.bundle", 12000);
    ASSERT_TRUE(manager_->DownloadDLC("forest"));
    ASSERT_TRUE(PumpUntil([&] { return manager_->DownloadProcessor() != nullptr; }));
    const auto [ok, done, total, bytes, totalBytes] = manager_->GetDlcDownloadProgress("forest");
    EXPECT_TRUE(ok);
    EXPECT_EQ(total, 1);
    EXPECT_EQ(totalBytes, 30000u);
    EXPECT_FALSE(std::get<0>(manager_->GetDlcDownloadProgress("desert")));
    ASSERT_TRUE(RunUntilEnded(200));
    EXPECT_EQ(states_.back(), State::COMPLETE);
    EXPECT_EQ(nettest::ReadAll(PackFile("forest", "big.bundle")), content);
    EXPECT_GE(server_->RequestCount("/dlc/forest/2/big.bundle"), 3);
    EXPECT_FALSE(std::get<0>(manager_->GetDlcDownloadProgress(std::nullopt)));
}

TEST_F(DLCManagerTest, AStopEndsTheRunningAssetAndKeepsTheFinishedOnes) {
    Offer("forest", "2", {{"a.bundle", "first"}, {"slow.bundle", "second"}});
    server_->SetDelay("/dlc/forest/2/slow.bundle", 5000);
    ASSERT_TRUE(manager_->DownloadDLC("forest"));
    ASSERT_TRUE(PumpUntil([&] { return server_->RequestCount("/dlc/forest/2/slow.bundle") == 1; }));
    EXPECT_EQ(std::get<1>(manager_->GetDlcDownloadProgress("forest")), 1);
    manager_->StopDownloadDLC("any name");
    ASSERT_TRUE(PumpUntil([&] { return DownloadEnded(); }, 100));
    EXPECT_EQ(states_.back(), State::STOP);
    EXPECT_EQ(nettest::ReadAll(PackFile("forest", "a.bundle")), "first");
    EXPECT_FALSE(manager_->IsDlcInstalled("forest"));
}

// Names, asset paths and addresses from the server or the scripts: refused before any write.
TEST_F(DLCManagerTest, DescriptionsAndAddressesThatLeaveThePackFolderAreRefused) {
    nettest::WriteAll(dataDir_ / "victim.bundle", "keep me");
    const std::vector<std::pair<std::string, std::string>> assets = {
        {"escape", "../victim.bundle"}, {"absolute", (dataDir_ / "victim.bundle").string()}, {"deep", "a/../../../victim.bundle"}};
    for (const auto& [alias, asset] : assets) {
        Offer(alias, "1", {});
        Describe(alias, "1", {{{"asset", asset}, {"md5", Md5("x")}, {"size", 1}}});
        EXPECT_THAT(Download(alias), ElementsAre(State::STOP)) << asset;
        EXPECT_EQ(nettest::ReadAll(dataDir_ / "victim.bundle"), "keep me");
    }
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[W] [DLC] read pack info fail, e: ")));

    // A description that names another pack would be recorded where the index never looks.
    Offer("forest", "1", {});
    Describe("desert", "1", nlohmann::json::array());
    fs::create_directories(ServedPack("forest", "1", ""));
    fs::copy_file(ServedPack("desert", "1", "dlcpack.json"), ServedPack("forest", "1", "dlcpack.json"));
    EXPECT_THAT(Download("forest"), ElementsAre(State::STOP));
    EXPECT_FALSE(manager_->IsDlcInstalled("desert"));

    // A pack name from the scripts is one plain folder name; nothing is asked of the server.
    manager_->AddOnlineDLCPack("..", "1");
    EXPECT_THAT(Download(".."), ElementsAre(State::STOP));
    EXPECT_THAT(log_.texts(), Contains("[E] [DLC] refused pack name: .."));

    // The pack server must be https or loopback: the MD5s come over the same connection.
    manager_->SetDownloadBaseUrl(std::string("http://example.com/dlc"));
    manager_->AddOnlineDLCPack("remote", "1");
    EXPECT_THAT(Download("remote"), ElementsAre(State::STOP));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[E] [DLC] refused pack address (https or loopback only)")));
    EXPECT_FALSE(fs::exists(dataDir_ / "dlc/remote"));
}

TEST_F(DLCManagerTest, UnknownAndReservedPacksEndWithAFailureAndAnUnsavedIndexIsNoInstall) {
    // Not in the catalogue: the answer stays true, and the waiting script hears the failure.
    EXPECT_THAT(Download("nowhere"), ElementsAre(State::STOP));

    // The index's own names are no pack names.
    for (const char* reserved : {"install", "install.damaged"}) {
        Offer(reserved, "1", {{"a.bundle", "a"}});
        EXPECT_THAT(Download(reserved), ElementsAre(State::STOP)) << reserved;
        EXPECT_FALSE(fs::is_directory(dataDir_ / "dlc" / reserved)) << reserved;
    }
    Offer("forest", "1", {{"forest.bundle", "forest"}});
    EXPECT_EQ(Download("forest").back(), State::COMPLETE);
    StartManager();
    EXPECT_TRUE(manager_->IsDlcInstalled("forest"));

    // An index that cannot be written makes the download a failure, never COMPLETE.
    manager_->UnInstallDLC("forest", true);
    fs::remove(dataDir_ / "dlc" / "install");
    fs::create_directories(dataDir_ / "dlc" / "install" / "blocker");
    EXPECT_EQ(Download("forest").back(), State::STOP);
    EXPECT_FALSE(manager_->IsDlcInstalled("forest"));
}

TEST_F(DLCManagerTest, AnUnreachableDescriptionIsRetriedUntilStoppedAndSpaceIsTestedFirst) {
    Offer("forest", "2", {{"tree.bundle", std::string(3 * 1048576, 't')}});
    server_->SetStatus("/dlc/forest/2/dlcpack.json", 503);
    ASSERT_TRUE(manager_->DownloadDLC("forest"));
    ASSERT_TRUE(PumpUntil([&] { return server_->RequestCount("/dlc/forest/2/dlcpack.json") == 1 && manager_->IsPreparingDownload(); }));
    PumpUntil([&] { return false; }, 30);
    EXPECT_THAT(log_.texts(), Contains("[I] [DLC] get pack info failed, status code: 503"));
    app_.Step(1, DLCManager::PackInfoRetrySeconds);
    ASSERT_TRUE(PumpUntil([&] { return server_->RequestCount("/dlc/forest/2/dlcpack.json") == 2; }));
    PumpUntil([&] { return false; }, 30);
    manager_->StopDownloadDLC("forest");
    app_.Step(3, DLCManager::PackInfoRetrySeconds);
    EXPECT_TRUE(DownloadEnded());
    EXPECT_EQ(server_->RequestCount("/dlc/forest/2/dlcpack.json"), 2);
    EXPECT_TRUE(states_.empty());  // no event while the description is fetched

    // Three megabytes to fetch with two free: the download ends before any asset is asked for.
    server_->SetStatus("/dlc/forest/2/dlcpack.json", 0);
    app_.device().script().freeDiskBytes = std::optional<uint64_t>(2ull * 1048576 + 1000);
    EXPECT_THAT(Download("forest"), ElementsAre(State::ERR_NOT_ENOUGH_SPACE));
    EXPECT_EQ(server_->RequestCount("/dlc/forest/2/tree.bundle"), 0);
}

// A kill while the index is written leaves it torn: it is set aside and logged, the pack files
// stay, and downloading the pack again reuses them.
TEST_F(DLCManagerTest, ATornIndexIsSetAsideAndTheNextDownloadReusesTheFiles) {
    Offer("forest", "2", {{"tree.bundle", "tree"}, {"rock.bundle", "rock"}});
    ASSERT_EQ(Download("forest").back(), State::COMPLETE);
    const fs::path index = dataDir_ / "dlc/install";
    const std::string whole = nettest::ReadAll(index);
    std::ofstream(index, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);

    StartManager();
    Offer("forest", "2", {});
    EXPECT_FALSE(manager_->IsDlcInstalled("forest"));
    EXPECT_THAT(log_.texts(), Contains(HasSubstr("[E] [DLC] load install index error: ")));
    EXPECT_TRUE(fs::exists(dataDir_ / "dlc/install.damaged"));
    EXPECT_TRUE(fs::exists(PackFile("forest", "tree.bundle")));

    EXPECT_THAT(Download("forest"), ElementsAre(State::COMPLETE));
    EXPECT_EQ(server_->RequestCount("/dlc/forest/2/tree.bundle"), 1);
    StartManager();
    EXPECT_TRUE(manager_->IsDlcInstalled("forest"));
}

// A newer catalogue version uninstalls the old one (its files stay for reuse) and installs the new.
TEST_F(DLCManagerTest, ANewerCatalogueVersionReplacesTheInstalledOne) {
    Offer("forest", "2", {{"tree.bundle", "tree"}, {"rock.bundle", "rock v2"}});
    ASSERT_EQ(Download("forest").back(), State::COMPLETE);
    EXPECT_FALSE(manager_->CheckDLCIfNeedUpdate("forest"));
    StartManager();
    Offer("forest", "10", {{"tree.bundle", "tree"}, {"rock.bundle", "rock v10"}});
    EXPECT_TRUE(manager_->CheckDLCIfNeedUpdate("forest"));
    EXPECT_FALSE(manager_->CheckDLCIfNeedUpdate("jungle"));  // "0" against "0"
    ASSERT_EQ(Download("forest").back(), State::COMPLETE);
    EXPECT_EQ(manager_->Installer()->GetInstallDLCPackInfo("forest")->version, "10");
    EXPECT_EQ(server_->RequestCount("/dlc/forest/10/tree.bundle"), 0);
    EXPECT_EQ(nettest::ReadAll(PackFile("forest", "rock.bundle")), "rock v10");
}

TEST_F(DLCManagerTest, ScriptsDriveTheManagerAndHearItsEvents) {
    Offer("forest", "2", {{"tree.bundle", "tree"}});
    platform::LuaState lua;
    RegisterAppBindings(lua);
    lua.setGlobal("base", Url("/dlc"));
    lua.run(R"(
        local dlc = DLCManager.Instance
        dlc.DownloadBaseUrl = base
        heard = {}
        local function onState(state, name) heard[#heard + 1] = name .. ':' .. state end
        dlc.DLCDownloadCallback:Add(onState)
        dlc.DLCInstalledCallback:Add(function(name) installed = name end)
        count = dlc:GetDLCCount()
        okOut, installedOut, nameOut = dlc:GetDLCDataByIndex(count)
        started = dlc:DownloadDLC('forest')
        complete = DLCDownloadState.COMPLETE
        function finish()
            dlc.DLCDownloadCallback:Remove(onState)
            dlc:InstallDLC('forest')
            enabled = dlc:IsDlcEnabled('forest')
            local ok, done, total, bytes, totalBytes = dlc:GetDlcDownloadProgress()
            progressOk = ok
        end
    )");
    EXPECT_EQ(lua.getGlobal<int>("count"), 1);
    EXPECT_FALSE(lua.getGlobal<bool>("okOut"));
    EXPECT_EQ(lua.getGlobal<std::string>("nameOut"), "");
    EXPECT_TRUE(lua.getGlobal<bool>("started"));
    ASSERT_TRUE(PumpUntil([&] { return DownloadEnded(); }));
    lua.run("finish()");
    EXPECT_EQ(lua.getGlobal<std::vector<std::string>>("heard"), (std::vector<std::string>{"forest:3"}));
    EXPECT_EQ(lua.getGlobal<int>("complete"), 3);
    EXPECT_EQ(lua.getGlobal<std::string>("installed"), "forest");
    EXPECT_TRUE(lua.getGlobal<bool>("enabled"));
    EXPECT_FALSE(lua.getGlobal<bool>("progressOk"));

    // A removed handler hears nothing more.
    manager_->UnInstallDLC("forest", false);
    ASSERT_TRUE(manager_->DownloadDLC("forest"));
    ASSERT_TRUE(PumpUntil([&] { return DownloadEnded(); }));
    EXPECT_EQ(lua.getGlobal<std::vector<std::string>>("heard").size(), 1u);
}

}  // namespace
