#include "app/lua/bindings/AppBindings.h"

#include <filesystem>
#include <optional>
#include <string>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/AssetObjects.h"
#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Paths.h"

namespace {

namespace fs = std::filesystem;

bool Inside(const fs::path& path, const fs::path& root) {
    if (root.empty()) return false;
    const fs::path relative = path.lexically_relative(fs::weakly_canonical(root));
    return !relative.empty() && *relative.begin() != "..";
}

// A path given by a script, or nothing when it leaves the folders scripts may use: the data
// folder, and for reading also the packaged resources.
std::optional<std::string> ScriptPath(const std::string& path, bool writing) {
    if (platform::Paths::hasCurrent() && !path.empty()) {
        std::error_code error;
        const fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
        const platform::Paths& paths = platform::Paths::current();
        if (!error && (Inside(full, paths.dataDir()) || (!writing && Inside(full, paths.streamingAssetsDir()))))
            return full.string();
    }
    Log::LogError("[FS] refused script path outside the game folders: " + path);
    return std::nullopt;
}

std::optional<std::string> AsText(const std::optional<platform::Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return platform::asText(*bytes);
}

void RegisterFileSystem(platform::LuaState& lua) {
    platform::ClassBinder<FileSystem>(lua, "FileSystem")
        .stillThere([](const FileSystem* fs) { return fs == &GameApp::Fs(); })  // Init replaces it
        .method("LoadText", &FileSystem::LoadText)
        .method("LoadBytes", [](FileSystem& f, const std::string& name) { return AsText(f.LoadBytes(name)); })
        .method("GetFilePath", &FileSystem::GetFilePath)
        .method("GetLocPath", &FileSystem::GetLocPath)
        .method("GetFileLocation", &FileSystem::GetFileLocation)
        .staticFunction("NormalizePath", &FileSystem::NormalizePath)
        .staticFunction("IsExistsFile",
                        [](const std::string& p) { auto s = ScriptPath(p, false); return s && FileSystem::IsExistsFile(*s); })
        .staticFunction("IsExistsDir",
                        [](const std::string& p) { auto s = ScriptPath(p, false); return s && FileSystem::IsExistsDir(*s); })
        .staticFunction("ReadFile", [](const std::string& p) -> std::optional<std::string> {
            auto s = ScriptPath(p, false);
            return s ? FileSystem::ReadFile(*s) : std::nullopt;
        })
        .staticFunction("WriteFile", [](const std::string& p, const std::string& content) {
            auto s = ScriptPath(p, true);
            return s && FileSystem::WriteFile(*s, content);
        })
        .staticFunction("MakeDirectory", [](const std::string& p) {
            if (auto s = ScriptPath(p, true)) FileSystem::MakeDirectory(*s);
        })
        .staticFunction("DeleteDirectory", [](const std::string& p) {
            if (auto s = ScriptPath(p, true)) FileSystem::DeleteDirectory(*s);
        })
        .staticFunction("DeleteFile", [](const std::string& p) {
            if (auto s = ScriptPath(p, true)) FileSystem::DeleteFile(*s);
        })
        .staticFunction("CopyFile", [](const std::string& from, const std::string& to) {
            auto source = ScriptPath(from, false);
            auto target = ScriptPath(to, true);
            if (source && target) FileSystem::CopyFile(*source, *target);
        })
        .staticFunction("ReadEncodeFile", [](const std::string& p, const std::string& key) -> std::optional<std::string> {
            auto s = ScriptPath(p, false);
            return s ? FileSystem::ReadEncodeFile(*s, key) : std::nullopt;
        })
        .staticFunction("WriteEncodeFile", [](const std::string& p, const std::string& content, const std::string& key) {
            auto s = ScriptPath(p, true);
            return s && FileSystem::WriteEncodeFile(*s, content, key);
        });
    platform::EnumBinder<FileSystem::LocPath>(lua, "FileSystem.LocPath")
        .value("Loc_None", FileSystem::LocPath::Loc_None)
        .value("Loc_StreamingAssets", FileSystem::LocPath::Loc_StreamingAssets)
        .value("Loc_Persistent", FileSystem::LocPath::Loc_Persistent)
        .value("Loc_Custom", FileSystem::LocPath::Loc_Custom);
}

void RegisterResourceMgr(platform::LuaState& lua) {
    platform::ClassBinder<SpriteAsset>(lua, "SpriteAsset").property("sprite", &SpriteAsset::sprite);
    platform::ClassBinder<AssetBundleManager>(lua, "AssetBundleManager").base<platform::Component>();
    platform::ClassBinder<ResourceMgr>(lua, "ResourceMgr")
        .base<platform::Component>()
        .method("LoadText", &ResourceMgr::LoadText)
        .method("LoadBytes",
                [](ResourceMgr& r, const std::string& name, bool crypted) { return AsText(r.LoadBytes(name, crypted)); })
        .method("ClearCache", &ResourceMgr::ClearCache)
        .method("CacheSize", &ResourceMgr::CacheSize)
        .method("LoadSprites", &ResourceMgr::LoadSprites)
        .method("LoadSprite", &ResourceMgr::LoadSprite)
        .method("GetSprite", &ResourceMgr::GetSprite)
        .method("GetSpriteAtlasName", &ResourceMgr::GetSpriteAtlasName)
        .method("UnloadAssetBundle", &ResourceMgr::UnloadAssetBundle)
        .method("HasAllAssetLoadDone", &ResourceMgr::HasAllAssetLoadDone);
}

}  // namespace

void RegisterResourceBindings(platform::LuaState& lua) {
    RegisterFileSystem(lua);
    RegisterResourceMgr(lua);
}
