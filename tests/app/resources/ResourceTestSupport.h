/*
 * Builds a throwaway resource tree on disk and wires a file system, a bundle manager and a
 * resource manager to it, so tests derived from ResourceFixture load real files. The constructor
 * puts the public half of TestKey() into the built-in folder, while Signed() signs with the
 * private half, so its output verifies when loaded. A test first packs bundles or writes files,
 * then loads through resources_, stepping Frames() where a load is queued. What was logged is read
 * back with TakeLogs() or Logged().
 */
#pragma once
// A resource system in a temporary folder: package root with its "bundles" folder, a
// persistent root, an engine whose frames drive the queued loads, and the log lines it wrote.

#include "ResourceBuilder.h"
#include "app/AppTestSupport.h"
#include "SignedFileWriter.h"
#include "app/resources/AssetBundleManager.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

namespace resources_test {

namespace fs = std::filesystem;

// Generated at the first call and then shared by the whole process, because making an RSA key is
// slow. Its 1024 bits give signatures of 128 bytes.
inline const platform::RsaPrivateKey& TestKey() {
    static const platform::RsaPrivateKey key = platform::RsaPrivateKey::generate(1024);
    return key;
}

inline platform::Bytes BytesOf(const std::string& text) { return platform::Bytes(text.begin(), text.end()); }

inline AssetBundleFormat::Entry TextEntry(const std::string& name, const std::string& text) {
    return {name, AssetKind::Text, BytesOf(text), nlohmann::json::object()};
}

inline AssetBundleFormat::Entry TemplateEntry(const std::string& name) {
    // The name goes into the JSON unescaped, so it must hold no quote or backslash: "Box" gives
    // {"name":"Box"}.
    const std::string json = R"({"name":")" + name + R"("})";
    return {name, AssetKind::Template, BytesOf(json), nlohmann::json::object()};
}

class ResourceFixture : public ::testing::Test {
protected:
    ResourceFixture() {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string, and root_ can take it only after the call.
        std::string pattern = (fs::temp_directory_path() / "m3res-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        root_ = pattern;
        fs::create_directories(PackageDir() / "bundles");
        fs::create_directories(PersistentDir());
        // SpriteMgr is one instance per process. Freeing it here and in the destructor keeps one
        // test's atlases out of the next.
        SpriteMgr::FreeInstance();
        fileSystem_.Init();
        fileSystem_.SetupPath(FileSystem::LocPath::Loc_StreamingAssets, PackageDir().string());
        fileSystem_.SetupPath(FileSystem::LocPath::Loc_Persistent, PersistentDir().string());
        fileSystem_.AddPath((PackageDir() / "bundles").string(), std::string(AppConst::AssetBundleExtName));
        auto* root = platform::GameObject::Create("GameApp");
        bundles_ = root->AddComponent<AssetBundleManager>();
        resources_ = root->AddComponent<ResourceMgr>();
        resources_->Connect(sharedFileSystem_);
        fs::create_directories(PackageDir() / FileSystem::BuiltinResDirName);
        WriteFile(PackageDir() / FileSystem::BuiltinResDirName / "pub.key", TestKey().publicKey().toXml());
    }
    ~ResourceFixture() override {
        SpriteMgr::FreeInstance();
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, as an exception
        // leaving a destructor would end the process.
        fs::remove_all(root_, ec);
    }

    fs::path PackageDir() const { return root_ / "package"; }
    fs::path PersistentDir() const { return root_ / "persistent"; }

    static void WriteFile(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(FileSystem::WriteFile(path.string(), content));
    }

    // Packs bundles into the package's "bundles" folder (with the manifest bundle) and
    // initialises the bundle manager with it.
    void PackBundles(const std::vector<m3sign::ResourceBuilder::BundleContents>& bundles, bool initialize = true) {
        m3sign::ResourceBuilder::WriteBundles(PackageDir() / "bundles", bundles);
        if (initialize) bundles_->Initialize("bundles");
    }

    platform::Bytes Signed(const std::string& plain) const {
        // The password is read at the moment of signing, so a later change of the setting does not
        // reach files already made.
        return m3sign::SignAndEncrypt(TestKey(), AppConst::AES(), platform::asBytes(plain));
    }

    // A 4x2 atlas PNG with two 2x2 sprites, as an atlas bundle entry.
    AssetBundleFormat::Entry AtlasEntry(const std::string& atlas, const std::vector<std::string>& sprites) const {
        // The width follows the number of names: three sprites give a 6x2 texture with rects at x
        // = 0, 2 and 4.
        platform::Texture texture(atlas, static_cast<int32_t>(2 * sprites.size()), 2);
        texture.fill(platform::Color{1, 0, 0, 1});
        const fs::path png = root_ / (atlas + ".png");
        texture.savePng(png.string());
        nlohmann::json doc{{"texture", atlas + ".png"}, {"sprites", nlohmann::json::array()}};
        for (std::size_t i = 0; i < sprites.size(); ++i)
            doc["sprites"].push_back({{"name", sprites[i]}, {"rect", {2 * i, 0, 2, 2}}});
        WriteFile(root_ / (atlas + ".json"), doc.dump());
        return m3sign::ResourceBuilder::AtlasEntry(root_ / (atlas + ".json"));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.step(1.0f / 60.0f);
    }

    // Log lines written since the last call.
    std::vector<std::string> TakeLogs() {
        auto lines = log_.texts();
        log_.clear();
        return lines;
    }
    // Compares whole lines, not parts of them, and leaves the log as it is, unlike TakeLogs().
    bool Logged(const std::string& line) const {
        const auto lines = log_.texts();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // Declared before engine_, so capturing starts before the engine is built and ends after it is
    // destroyed.
    apptest::LogCapture log_;
    fs::path root_;
    platform::Engine engine_{apptest::UncappedOptions()};
    std::shared_ptr<FileSystem> sharedFileSystem_ = std::make_shared<FileSystem>();
    // Must stay below sharedFileSystem_: members are initialised in declaration order, and this
    // reference binds to the object made there.
    FileSystem& fileSystem_ = *sharedFileSystem_;
    AssetBundleManager* bundles_ = nullptr;
    ResourceMgr* resources_ = nullptr;
};

}  // namespace resources_test
