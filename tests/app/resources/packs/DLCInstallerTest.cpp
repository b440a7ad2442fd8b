// The installed-pack index and its files, enabling packs in the file system, the version window
// and what a pack description may hold.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "app/AppTestSupport.h"
#include "app/resources/FileSystem.h"
#include "app/resources/packs/BytesShiftEncryptor.h"
#include "app/resources/packs/DLCInstaller.h"
#include "app/resources/packs/DLCUtils.h"
#include "app/root/GameApp.h"
#include "platform/crypto/Digest.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

void Write(const fs::path& path, const std::string& content) {
    // Parent folders are made first, because an ofstream does not create them and would fail
    // without a word.
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and the next one can read it.
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that is missing or cannot be opened reads as an empty string, so comparing with
    // expected content also fails when the file is gone.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Md5(const std::string& content) { return platform::Digest::md5Hex(platform::asBytes(content)); }

class DLCInstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ends in a slash because the tests append names directly: root_ + "forest/a.bundle".
        root_ = (dir_.path() / "dlc").string() + "/";
        fs::create_directories(root_);
        // GameApp is shared by the process. A new file system for each test keeps resource lists
        // mounted by an earlier one out of the counts checked below.
        GameApp::App().SetFs(std::make_shared<FileSystem>());
    }

    // A pack whose files are written into its folder under the root.
    std::shared_ptr<DLCPackInfo> PackOnDisk(const std::string& alias, const std::vector<std::pair<std::string, std::string>>& files,
                                            const std::string& min = "*", const std::string& max = "*") {
        auto pack = std::make_shared<DLCPackInfo>();
        pack->alias = alias;
        pack->version = "1";
        pack->app_version_min = min;
        pack->app_version_max = max;
        for (const auto& [name, content] : files) {
            Write(root_ + alias + "/" + name, content);
            // Size and MD5 are taken from the content just written, so the record matches the disk
            // until a test changes the file.
            pack->assets.push_back({name, Md5(content), static_cast<int64_t>(content.size())});
        }
        return pack;
    }

    // Writes an index of raw records, scrambled as the installer scrambles.
    void WriteIndex(const nlohmann::json& records) {
        const std::string text = records.dump();
        platform::Bytes bytes(text.begin(), text.end());
        // The offset must be the one the installer uses, or it could not read the index back.
        // Writing raw JSON lets a test store records that no DLCPackInfo was made for.
        Write(root_ + "install", platform::asText(BytesShiftEncryptor::encrypt(bytes, DLCInstaller::IndexOffset)));
    }

    apptest::LogCapture log_;
    apptest::TempDir dir_;
    std::string root_;
};

TEST_F(DLCInstallerTest, ScramblingRoundTripsAndChangesTheBytes) {
    // The sizes cover an empty buffer, a single byte, a short one and one longer than the 256
    // values a byte can hold.
    for (std::size_t size : {0u, 1u, 7u, 300u}) {
        platform::Bytes original(size);
        // The cast keeps the low eight bits: i = 7 gives 259, stored as 3.
        for (std::size_t i = 0; i < size; ++i) original[i] = static_cast<uint8_t>(i * 37);
        platform::Bytes bytes = original;
        BytesShiftEncryptor::encrypt(bytes, DLCInstaller::IndexOffset);
        // An empty buffer has no byte to change, so only the round trip is checked for it.
        if (size > 0) {
            EXPECT_NE(bytes, original);
        }
        EXPECT_EQ(BytesShiftEncryptor::decrypt(bytes, DLCInstaller::IndexOffset), original) << size;
    }
}

TEST_F(DLCInstallerTest, TheVersionWindow) {
    struct Case {
        const char* min;
        const char* max;
        const char* app;
        bool available;
    };
    // The upper bound belongs to the window: with "3.0" as maximum, app 3.0 passes and 3.0.1 does
    // not. "*" or an empty text leaves that side open.
    for (const Case& c : {Case{"2.0", "*", "1.9", false}, Case{"*", "", "0.1", true}, Case{"1.0", "3.0", "0.9", false},
                          Case{"1.0", "3.0", "3.0", true}, Case{"1.0", "3.0", "3.0.1", false}, Case{"", "*", "99", true}})
        EXPECT_EQ(DLCUtils::IsAvailableForAppVersion(c.min, c.max, c.app), c.available) << c.min << " " << c.max << " " << c.app;
}

TEST_F(DLCInstallerTest, TheIndexDropsAPackWithAResizedFileAndKeepsTheOthers) {
    DLCInstaller writer(root_, "1.0.0");
    EXPECT_TRUE(writer.LoadInstalledDLCIndexFile());  // no index yet: nothing installed
    EXPECT_TRUE(writer.GetInstalledDLCPackInfos().empty());
    writer.AddDLCPackInfo(PackOnDisk("forest", {{"a.bundle", "aaa"}, {"b.bundle", "bbb"}}));
    // The minimum 9.0 lies above app 1.0.0. Such a pack is still recorded; it is only marked as
    // not available.
    writer.AddDLCPackInfo(PackOnDisk("desert", {{"sand.bundle", "sand"}}, "9.0"));
    writer.SaveInstalledDLCIndexFile();
    // The index lists 3 bytes for this file and it now has 18, so the size alone gives the change
    // away.
    Write(root_ + "forest/b.bundle", "longer than listed");

    // A second installer knows only what the index on disk says, as after a restart.
    DLCInstaller reader(root_, "1.0.0");
    ASSERT_TRUE(reader.LoadInstalledDLCIndexFile());
    ASSERT_EQ(reader.GetInstalledDLCPackInfos().size(), 1u);
    const auto desert = reader.GetInstallDLCPackInfo("desert");
    ASSERT_NE(desert, nullptr);
    EXPECT_FALSE(desert->available);  // needs app 9.0; computed anew, not read
    EXPECT_EQ(reader.GetInstallDLCPackInfo("forest"), nullptr);
    EXPECT_TRUE(fs::exists(root_ + "forest/a.bundle"));
    // Only the file with the wrong size is deleted. The intact "a.bundle" stays on disk even
    // though its pack has left the index.
    EXPECT_FALSE(fs::exists(root_ + "forest/b.bundle"));
}

// Records come from a file outside the program's control: a path that leaves the pack folder
// makes the whole index damaged before any file is deleted.
TEST_F(DLCInstallerTest, AnIndexRecordThatLeavesItsFolderDeletesNothing) {
    // Lies one level above root_, so "../../victim.txt" seen from the folder "forest" leads
    // exactly here.
    Write(dir_.path() / "victim.txt", "keep me");
    const std::vector<std::pair<std::string, std::string>> forms = {
        {"forest", "../../victim.txt"}, {"forest", "/" + (dir_.path() / "victim.txt").string()},
        {"forest", "a/../../../victim.txt"}, {"forest", "..\\..\\victim.txt"}, {"..", "victim.txt"}, {"forest/..", "../victim.txt"}};
    for (const auto& [alias, asset] : forms) {
        // The listed size is 1 while the victim has 7 bytes. Loading deletes files whose size
        // differs, so the victim would be lost if one of these paths were accepted.
        WriteIndex(nlohmann::json::array({{{"alias", alias}, {"version", "1"}, {"assets", {{{"asset", asset}, {"md5", ""}, {"size", 1}}}}}}));
        DLCInstaller installer(root_, "1.0.0");
        EXPECT_FALSE(installer.LoadInstalledDLCIndexFile()) << alias << " " << asset;
        EXPECT_TRUE(installer.GetInstalledDLCPackInfos().empty());
        EXPECT_TRUE(fs::exists(dir_.path() / "victim.txt")) << alias << " " << asset;
    }
    EXPECT_THAT(log_.texts().back(), HasSubstr("[DLC] load install index error: "));

    // A link inside the pack folder that leads out: the record is dropped, the file it reaches stays.
    fs::create_directories(root_ + "forest");
    // "link/victim.txt" has no ".." and looks like a path inside the pack. Only following the link
    // shows that it ends outside.
    fs::create_directory_symlink(dir_.path(), root_ + "forest/link");
    WriteIndex(nlohmann::json::array({{{"alias", "forest"}, {"version", "1"}, {"assets", {{{"asset", "link/victim.txt"}, {"md5", ""}, {"size", 1}}}}}}));
    DLCInstaller installer(root_, "1.0.0");
    // The index itself is sound, so loading succeeds and just this record goes, unlike the forms
    // above, which make the whole index fail.
    EXPECT_TRUE(installer.LoadInstalledDLCIndexFile());
    EXPECT_TRUE(installer.GetInstalledDLCPackInfos().empty());
    EXPECT_EQ(ReadAll(dir_.path() / "victim.txt"), "keep me");
}

TEST_F(DLCInstallerTest, AddingReplacesEnablingTwiceKeepsOneListAndDisablingRemovesIt) {
    DLCInstaller installer(root_, "1.0.0");
    installer.AddDLCPackInfo(PackOnDisk("forest", {{"old.bundle", "old"}}));
    installer.AddDLCPackInfo(PackOnDisk("desert", {{"sand.bundle", "sand"}}));
    EXPECT_TRUE(installer.AddDLCPackInfo(PackOnDisk("forest", {{"sub/tree.bundle", "tree"}})));
    ASSERT_EQ(installer.GetInstalledDLCPackInfos().size(), 2u);
    // The second "forest" takes the place of the first but stands at the end of the list, after
    // "desert".
    EXPECT_EQ(installer.GetInstalledDLCPackInfos().back()->assets.front().asset, "sub/tree.bundle");

    installer.EnableDLCPack("forest");
    installer.EnableDLCPack("forest");
    // "desert" is counted too, although no call enabled it, while only the list of "forest" is
    // mounted in the file system.
    EXPECT_EQ(installer.GetEnabledDLCPackInfos().size(), 2u);
    EXPECT_EQ(GameApp::Fs().ResLists().size(), 1u);
    // Found by its bare file name, although the pack lists it as "sub/tree.bundle".
    EXPECT_EQ(GameApp::Fs().GetFilePath("tree.bundle"), root_ + "forest/sub/tree.bundle");
    EXPECT_TRUE(installer.IsDLCPackEnabled("forest"));

    installer.DisableDLCPack("forest");
    EXPECT_EQ(installer.GetEnabledDLCPackInfos().size(), 1u);
    EXPECT_TRUE(GameApp::Fs().ResLists().empty());
    // With the pack's list gone nothing else provides the file, and an unknown name gives an empty
    // path.
    EXPECT_EQ(GameApp::Fs().GetFilePath("tree.bundle"), "");

    installer.EnableDLCPack("jungle");
    EXPECT_EQ(log_.texts().back(), "[W] [DLC] enable dlc pack: jungle not found!");
    installer.AddDLCPackInfo(PackOnDisk("future", {{"f.bundle", "f"}}, "5.0"));
    installer.EnableDLCPack("future");  // not for this app version: nothing happens
    EXPECT_FALSE(installer.IsDLCPackEnabled("future"));
    EXPECT_EQ(GameApp::Fs().GetFilePath("f.bundle"), "");
}

TEST_F(DLCInstallerTest, DescriptionsBreakingTheLimitsDoNotRead) {
    const nlohmann::json good = {{"alias", "forest"}, {"version", "2"}, {"app_version_min", "*"}, {"app_version_max", "*"},
                                 {"assets", {{{"asset", "a.bundle"}, {"md5", "AB"}, {"size", 3}}}}};
    // The unchanged description has to read, otherwise the refusals below would prove nothing
    // about the single change each makes.
    ASSERT_NE(DLCPackInfo::LoadFromJson(good.dump()), nullptr);

    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        // Works on a copy, so one case's change does not carry over into the next.
        nlohmann::json changed = good;
        change(changed);
        return changed.dump();
    };
    nlohmann::json many = nlohmann::json::array();
    // The loop includes its upper bound, so the list holds one asset more than the limit.
    for (std::size_t i = 0; i <= DLCPackInfo::MaxAssetCount; ++i) many.push_back({{"asset", "f" + std::to_string(i)}, {"md5", ""}, {"size", 1}});
    // Among the sizes, 18446744073709551615 is the largest unsigned 64-bit value and does not fit
    // the signed 64-bit field; a plain conversion would make it -1. The "extra" case shows that
    // nesting is limited even in a field the description does not need.
    const std::vector<std::string> refused = {
        "{not json",
        "[]",
        with([](auto& j) { j.erase("assets"); }),
        with([](auto& j) { j["alias"] = "../forest"; }),
        with([](auto& j) { j["assets"][0]["asset"] = "../../escape.bundle"; }),
        with([](auto& j) { j["assets"][0]["asset"] = "/tmp/escape.bundle"; }),
        with([](auto& j) { j["assets"][0]["asset"] = "a//b.bundle"; }),
        with([](auto& j) { j["assets"][0]["size"] = -1; }),
        with([](auto& j) { j["assets"][0]["size"] = 1.5; }),
        with([](auto& j) { j["assets"][0]["size"] = 18446744073709551615ull; }),
        with([&](auto& j) { j["assets"] = many; }),
        with([](auto& j) { j["extra"] = nlohmann::json::parse("[[[[[[[[[[1]]]]]]]]]]"); }),
        std::string(DLCPackInfo::MaxJsonBytes + 1, ' '),
    };
    // The message is cut to 120 characters because some of these texts are very long.
    for (const auto& text : refused) EXPECT_EQ(DLCPackInfo::LoadFromJson(text), nullptr) << text.substr(0, 120);
}

}  // namespace
