/*
 * Checks how names turn into files and text: the lookup order over patch lists, bundle lists,
 * folders and built-ins, the manifest format, path refusal, plain file operations and masked
 * files. Most tests first write real files or bundles, then register them on the shared
 * fileSystem_ as lists or folders, and only then ask for a name. The order of registration
 * matters, because ResLists() keeps it and tests reach the newest list through back().
 */
#include "ResourceTestSupport.h"

#include "app/resources/BinCrypt.h"
#include "app/resources/ResManifest.h"

#include <gmock/gmock.h>

namespace resources_test {
namespace {

using ::testing::ElementsAre;

class FileSystemTest : public ResourceFixture {
protected:
    // A patch list with the given keys, written as "patches/res_manifest" with the files.
    void AddPatches(const std::vector<std::pair<std::string, std::string>>& files) {
        ResManifest manifest;
        manifest.packageUrl = "patches";
        // The asset list is optional, so it must hold a vector before the loop can push through
        // it.
        manifest.assets.emplace();
        for (const auto& [key, content] : files) {
            WriteFile(PersistentDir() / "patches" / key, content);
            manifest.assets->push_back(ResManifest::Asset{key, "md5-" + key, false, static_cast<int64_t>(content.size())});
        }
        manifest.WriteToFile((PersistentDir() / "patches" / "res_manifest").string());
        // Files are resolved as root, then packageUrl, then key, so the key "a/x.json" ends up at
        // patches/a/x.json below the persistent folder.
        fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "patches" / "res_manifest").string());
    }
};

TEST_F(FileSystemTest, LooksInPatchesThenBundlesThenFoldersThenBuiltIns) {
    PackBundles({{"data.bundle", {}, {TextEntry("json/Config.json", "bundle"), TextEntry("json/Only.json", "bundle only")}}});
    fileSystem_.AddBundleResList("data.bundle");
    // The key has no folder, yet it must answer for "json/Config.json" below: patches are matched
    // by the last part of the name.
    AddPatches({{"Config.json", "patch"}});
    WriteFile(PackageDir() / "builtin" / "Config.json", "builtin");
    WriteFile(PackageDir() / "builtin" / "Rare.txt", "builtin only");

    EXPECT_EQ(fileSystem_.LoadText("json/Config.json"), "patch");  // patch wins over the bundle
    EXPECT_EQ(fileSystem_.LoadText("Only.json"), "bundle only");
    // Neither registered list holds this name, so the answer comes from the folder step.
    EXPECT_EQ(fileSystem_.GetFilePath("bundles"), (PackageDir() / "bundles" / "bundles").string());
    // Held by no list and matching no folder: a built-in resource, found without its text suffix.
    EXPECT_EQ(fileSystem_.GetFilePath("Rare.txt"), "");
    // GetFilePath gave an empty string for this name, since a built-in has no path to hand out;
    // only loading reaches it.
    EXPECT_EQ(fileSystem_.LoadText("Rare.txt"), "builtin only");
    EXPECT_EQ(fileSystem_.LoadText("Nowhere.json"), std::nullopt);
}

TEST_F(FileSystemTest, PatchNamesCountCaseAndBundleNamesDoNot) {
    PackBundles({{"data.bundle", {}, {TextEntry("Levels/Level1.json", "level")}}});
    fileSystem_.AddBundleResList("data.bundle");
    AddPatches({{"Patched.json", "patch"}});

    // The bundle list and the later steps do not hold this name either, so a patch match that
    // ignored case would show up here as "patch".
    EXPECT_EQ(fileSystem_.LoadText("patched.json"), std::nullopt);
    EXPECT_EQ(fileSystem_.LoadText("Patched.json"), "patch");
    EXPECT_EQ(fileSystem_.LoadText("LEVEL1.JSON"), "level");
    // The entry was packed under "Levels/", so a match under "a/" shows that the folder part is
    // ignored as well as the case.
    EXPECT_EQ(fileSystem_.GetAssetBundleNameFromBundleList("a/level1.json"), "data.bundle");
}

TEST_F(FileSystemTest, PatchedBundleIsReadFromThePatchFolder) {
    PackBundles({{"data.bundle", {}, {TextEntry("a.txt", "original")}}});
    fileSystem_.AddBundleResList("data.bundle");
    // Built in a separate folder under the same bundle name, so the packed original stays in place
    // and both versions exist.
    m3sign::ResourceBuilder::WriteBundles(root_ / "newer", {{"data.bundle", {}, {TextEntry("a.txt", "patched")}}});
    const std::string patched = platform::asText(*FileSystem::ReadFileBytes((root_ / "newer" / "data.bundle").string()));
    // The patch key is the bundle's file name, not the name of the asset inside it.
    AddPatches({{"data.bundle", patched}});

    // Two steps meet here: the bundle list maps a.txt to data.bundle, then the patch list supplies
    // the path for data.bundle.
    EXPECT_EQ(fileSystem_.GetFilePath("a.txt"), (PersistentDir() / "patches" / "data.bundle").string());
}

TEST_F(FileSystemTest, AddingAListAgainReplacesItAndMovesItBack) {
    fileSystem_.AddResList(std::make_shared<PatchResList>("one"));
    fileSystem_.AddResList(std::make_shared<BundleResList>("one"));
    fileSystem_.AddResList(std::make_shared<PatchResList>("two"));
    // Name and type together identify a list. This call drops the first "one" patch list and
    // appends the new one, while the "one" bundle list stays and moves to the front.
    fileSystem_.AddResList(std::make_shared<PatchResList>("one"));
    std::vector<std::string> order;
    for (const auto& list : fileSystem_.ResLists())
        order.push_back(list->GetPackName() + (list->GetListType() == ResListType::Patch ? "/patch" : "/bundle"));
    EXPECT_THAT(order, ElementsAre("one/bundle", "two/patch", "one/patch"));
    // Removal goes by name alone and reports whether a list was found.
    EXPECT_TRUE(fileSystem_.RemoveResList("one"));
    EXPECT_FALSE(fileSystem_.RemoveResList("three"));
}

TEST_F(FileSystemTest, ManifestRoundTripsAndKeepsTheLaterOfTwoEntries) {
    // Both keys end in x.json and so compete for one name in the list; the later entry, b/x.json,
    // wins.
    AddPatches({{"a/x.json", "first"}, {"b/x.json", "second"}});
    const auto* list = dynamic_cast<const PatchResList*>(fileSystem_.ResLists().back().get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFilePath("x.json"), (PersistentDir() / "patches" / "b/x.json").string());
    EXPECT_EQ(list->GetFileMD5("x.json"), "md5-b/x.json");
    // A size of -1 marks an unknown file, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(list->GetFileSize("missing.json"), -1);
    EXPECT_EQ(list->GetFilePath("missing.json"), std::nullopt);

    const auto manifest = ResManifest::LoadFromFile((PersistentDir() / "patches" / "res_manifest").string());
    ASSERT_NE(manifest, nullptr);
    // The manifest itself still holds both entries, with sizes 5 for "first" and 6 for "second".
    // The whole text is compared, so member order, empty members and the default version are part
    // of the format.
    EXPECT_EQ(manifest->ToJson(),
              R"({"packageUrl":"patches","remoteVersionUrl":"","remoteManifestUrl":"","version":"1","searchPaths":"",)"
              R"("assets":[{"key":"a/x.json","md5":"md5-a/x.json","compressed":false,"size":5},)"
              R"({"key":"b/x.json","md5":"md5-b/x.json","compressed":false,"size":6}]})");
    EXPECT_TRUE(manifest->HasAsset("x.json"));
    // HasAsset compares the last part of each key, so a full key with its folder does not match.
    EXPECT_FALSE(manifest->HasAsset("a/x.json"));
}

TEST(ResManifestRead, DefaultsUnknownMembersAndFailures) {
    // Unknown members are skipped, a missing asset list stays unset rather than empty, and the gap
    // in "a;;b" is kept as an empty path.
    const auto defaults = ResManifest::LoadFromJson(R"({"extra":1,"searchPaths":"a;;b"})");
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->version, "1");
    EXPECT_FALSE(defaults->assets.has_value());
    EXPECT_THAT(defaults->GetSearchPaths(), ElementsAre("a", "", "b"));
    // One member of the wrong type rejects the whole manifest, not just its entry.
    EXPECT_EQ(ResManifest::LoadFromJson(R"({"assets":[{"key":"a","size":"12"}]})"), nullptr);
    EXPECT_EQ(ResManifest::LoadFromJson("{not json"), nullptr);
}

// Names from a downloaded manifest or a bundle list may not reach outside their folder.
TEST_F(FileSystemTest, RefusesPathsThatLeaveTheirRoot) {
    // The file really exists, so a miss below cannot be explained by an absent file.
    WriteFile(root_ / "secret.txt", "secret");
    ResManifest manifest;
    manifest.packageUrl = "patches";
    // The third entry is harmless and must survive: a bad key drops itself, not the list. No
    // ok.txt is written, so HasFile answers from the manifest and not from the disk.
    manifest.assets = {{ResManifest::Asset{"../../secret.txt", "", false, 6}, ResManifest::Asset{"/etc/passwd", "", false, 1},
                        ResManifest::Asset{"ok.txt", "", false, 2}}};
    manifest.WriteToFile((PersistentDir() / "m").string());
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "m").string());
    const auto* list = dynamic_cast<const PatchResList*>(fileSystem_.ResLists().back().get());
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->HasFile("secret.txt"));
    EXPECT_FALSE(list->HasFile("passwd"));
    EXPECT_TRUE(list->HasFile("ok.txt"));

    // Now the key is plain and the package folder climbs, so checking keys alone would not be
    // enough.
    manifest.packageUrl = "../..";
    manifest.assets = {{ResManifest::Asset{"secret.txt", "", false, 6}}};
    manifest.WriteToFile((PersistentDir() / "m2").string());
    fileSystem_.AddPatchResList(PersistentDir().string(), (PersistentDir() / "m2").string());
    EXPECT_FALSE(fileSystem_.ResLists().back()->HasFile("secret.txt"));

    fileSystem_.AddPath(PackageDir().string(), "*.*");
    // Climbing at once, an absolute path, climbing after a step down (one down, two up, ends one
    // above the root), and a drive letter.
    for (const std::string name : {"../secret.txt", "/etc/passwd", "a/../../secret.txt", "C:/x.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fileSystem_.GetFilePath(name), "");
        EXPECT_EQ(fileSystem_.LoadText(name), std::nullopt);
    }
    EXPECT_TRUE(Logged("[E] [FS] refused path outside its root: ../../secret.txt"));
}

TEST_F(FileSystemTest, FileOperations) {
    const std::string dir = (root_ / "walk").string();
    WriteFile(dir + "/a.txt", "a");
    WriteFile(dir + "/noext", "n");
    WriteFile(dir + "/.DS_Store", "d");
    WriteFile(dir + "/sub/b.JSON", "b");
    WriteFile(dir + "/sub/c.meta", "c");
    std::vector<std::string> names;
    // An empty include filter accepts every extension, yet noext and .DS_Store are still left out.
    // Subfolders are walked too, which is how b.JSON gets in.
    for (const auto& file : FileSystem::GetFiles(dir, "", ".meta")) names.push_back(file.name);
    EXPECT_THAT(names, ElementsAre("a.txt", "b.JSON"));
    names.clear();
    // Extensions are separated by semicolons and matched without case, so ".json" takes b.JSON.
    for (const auto& file : FileSystem::GetFiles(dir, ".json;.csv")) names.push_back(file.name);
    EXPECT_THAT(names, ElementsAre("b.JSON"));

    // The folders new/deep do not exist yet; the copy has to create them.
    FileSystem::CopyFile(dir + "/a.txt", dir + "/new/deep/a.txt");
    // Here the target exists and is overwritten, while the earlier copy keeps "a".
    FileSystem::CopyFile(dir + "/sub/b.JSON", dir + "/a.txt");
    EXPECT_EQ(FileSystem::ReadFile(dir + "/new/deep/a.txt"), "a");
    EXPECT_EQ(FileSystem::ReadFile(dir + "/a.txt"), "b");
    EXPECT_EQ(FileSystem::ReadFile(dir + "/missing"), std::nullopt);
    FileSystem::DeleteDirectory(dir + "/new");
    EXPECT_FALSE(FileSystem::IsExistsDir(dir + "/new"));
}

TEST_F(FileSystemTest, MaskedFilesRoundTrip) {
    const std::string path = (root_ / "masked.txt").string();
    // Empty content is refused before a file is created.
    EXPECT_FALSE(FileSystem::WriteEncodeFile(path, "", "k"));
    EXPECT_FALSE(FileSystem::IsExistsFile(path));
    ASSERT_TRUE(FileSystem::WriteEncodeFile(path, "hello, town", "key"));
    EXPECT_NE(FileSystem::ReadFile(path), "hello, town");
    EXPECT_EQ(FileSystem::ReadEncodeFile(path, "key"), "hello, town");
    WriteFile(root_ / "empty", "");
    // An empty file counts as a failed read, not as empty text.
    EXPECT_EQ(FileSystem::ReadEncodeFile((root_ / "empty").string(), "key"), std::nullopt);

    platform::Bytes bytes{0x00, 0x0F, 0xF0, 0xFF};
    // Each byte is XORed in place with the key, here one byte long: 0x0F ^ 0x5A = 0x55 and 0xF0 ^
    // 0x5A = 0xAA.
    BinCrypt::EncodeBytes(bytes, "\x5A");
    EXPECT_EQ(bytes, (platform::Bytes{0x5A, 0x55, 0xAA, 0xA5}));
    EXPECT_EQ(BinCrypt::bxor(0xC3, 0x5A), 0xC3 ^ 0x5A);
}

}  // namespace
}  // namespace resources_test
