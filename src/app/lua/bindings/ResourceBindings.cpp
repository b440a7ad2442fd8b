/*
 * Opens the file system, the asset types, the asset bundle manager and the resource manager to
 * Lua. Paths that scripts pass to the file operations go through ScriptPath, which resolves them
 * and admits only the data folder and, for reading, the packaged resources. Binary content crosses
 * as Lua strings, and a script's load callback is wrapped by Bridge into the callback object the
 * loaders expect. RegisterResourceBindings registers the asset types before the two managers whose
 * functions deal in them.
 */
#include "app/lua/bindings/AppBindings.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/resources/AssetBundleManager.h"
#include "app/resources/AssetObjects.h"
#include "app/resources/FileSystem.h"
#include "app/resources/FileUtils.h"
#include "app/resources/ResourceLoadCallBackBridge.h"
#include "app/resources/ResourceMgr.h"
#include "app/root/GameApp.h"
#include "app/root/Log.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/EnumBinder.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/storage/Paths.h"

namespace {

namespace fs = std::filesystem;

// Expects a path that is already absolute and resolved, and resolves the root itself so that both
// sides compare alike. The test works on whole path components, not on text prefixes: with root
// /data, /data/a/b gives a/b and is inside, whereas /database/x gives ../database/x and is not.
// The root itself gives a single dot and counts as inside.
bool Inside(const fs::path& path, const fs::path& root) {
    // A folder that is not set contains nothing, so it admits no path.
    if (root.empty()) return false;
    const fs::path relative = path.lexically_relative(fs::weakly_canonical(root));
    // An empty result means that no relative path exists, for instance between two different
    // drives, and counts as outside.
    return !relative.empty() && *relative.begin() != "..";
}

// A path given by a script, or nothing when it leaves the folders scripts may use: the data
// folder, and for reading also the packaged resources.
std::optional<std::string> ScriptPath(const std::string& path, bool writing) {
    // Without a current Paths there are no folders to compare with, so every path is refused then,
    // as an empty one is.
    if (platform::Paths::hasCurrent() && !path.empty()) {
        std::error_code error;
        // Relative paths are taken from the working directory. weakly_canonical then resolves
        // links and ".." in the part that exists and accepts a tail that does not, which a file
        // about to be created needs. Callers must use the returned text, not the script's own,
        // since only this resolved form was compared.
        const fs::path full = fs::weakly_canonical(fs::absolute(path, error), error);
        const platform::Paths& paths = platform::Paths::current();
        // The packaged resources are tried only for reading, so a write there is refused even
        // though the same path can be read.
        if (!error && (Inside(full, paths.dataDir()) || (!writing && Inside(full, paths.streamingAssetsDir()))))
            return full.string();
    }
    // Every refusal ends here, whatever its cause, so callers need not log one themselves.
    Log::LogError("[FS] refused script path outside the game folders: " + path);
    return std::nullopt;
}

// Lua strings may hold any bytes, zeros included, so binary data can travel as text. A missing
// result stays missing and does not turn into an empty string, which keeps an unreadable file
// apart from an empty one.
std::optional<std::string> AsText(const std::optional<platform::Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    return platform::asText(*bytes);
}

// A script's load callback, wrapped for the bundle manager; none for nil.
std::shared_ptr<LoadResourceBack> Bridge(const platform::LuaFunction& callback) {
    // A null pointer tells the loader that there is no callback, instead of giving it a bridge
    // around nothing.
    if (!callback) return nullptr;
    return std::make_shared<ResourceLoadCallBackBridge>(callback);
}

void RegisterFileSystem(platform::LuaState& lua) {
    using LocPath = FileSystem::LocPath;
    // Only the two fields of an entry are bound, and scripts meet entries in the list that
    // GetFiles returns.
    platform::ClassBinder<FileSystem::FileEntry>(lua, "FileSystem.FileEntry")
        .property("path", &FileSystem::FileEntry::path)
        .property("name", &FileSystem::FileEntry::name);
    // Scripts share the file system they hold: GameApp.Fs may be replaced under them.
    platform::ClassBinder<FileSystem>(lua, "FileSystem")
        .constructor<>()
        .method("Init", &FileSystem::Init)
        .method("SetupPath", [](FileSystem& f, LocPath loc, const std::string& path) {
            // A refused path leaves the search setup unchanged, and the script gets no error
            // beyond the log line. AddPath and AddFirstPath behave the same way.
            if (auto s = ScriptPath(path, false)) f.SetupPath(loc, *s);
        })
        .method("GetLocPath", &FileSystem::GetLocPath)
        .method("AddPath", [](FileSystem& f, const std::string& path, const std::string& pattern) {
            // Only the path is checked; the pattern is handed on as given.
            if (auto s = ScriptPath(path, false)) f.AddPath(*s, pattern);
        })
        .method("AddFirstPath", [](FileSystem& f, const std::string& path, const std::string& pattern) {
            if (auto s = ScriptPath(path, false)) f.AddFirstPath(*s, pattern);
        })
        .method("RemovePath", &FileSystem::RemovePath)
        .method("RemoveResList", &FileSystem::RemoveResList)
        .method("AddPatchResList", [](FileSystem& f, const std::string& root, const std::string& manifest) {
            // Both paths are checked before either is used, so a refusal of one cannot leave half
            // of the pair added, and two bad paths give two log lines.
            auto r = ScriptPath(root, false);
            auto m = ScriptPath(manifest, false);
            if (r && m) f.AddPatchResList(*r, *m);
        })
        .method("AddBundleResList", &FileSystem::AddBundleResList)
        .method("AddBundleResListAsync", [](FileSystem& f, const std::string& name, platform::LuaFunction onComplete) {
            // The function is captured by value because the completion handler can run after this
            // call has returned.
            f.AddBundleResListAsync(name, [onComplete] { onComplete.tryCall(); });
        })
        .method("GetAssetBundleNameFromBundleList", &FileSystem::GetAssetBundleNameFromBundleList)
        .method("GetFilePath", &FileSystem::GetFilePath)
        .method("GetFilePathInPatchResList", &FileSystem::GetFilePathInPatchResList)
        .method("GetFileLocation", &FileSystem::GetFileLocation)
        .method("IsInPath", &FileSystem::IsInPath)
        .method("LoadText", &FileSystem::LoadText)
        .method("LoadBytes", [](FileSystem& f, const std::string& name) { return AsText(f.LoadBytes(name)); })
        .staticFunction("NormalizePath", &FileSystem::NormalizePath)
        .staticFunction("GetWWWPath", &FileSystem::GetWWWPath)
        .staticFunction("IsExistsFile",
                        [](const std::string& p) { auto s = ScriptPath(p, false); return s && FileSystem::IsExistsFile(*s); })
        .staticFunction("IsExistsDir",
                        [](const std::string& p) { auto s = ScriptPath(p, false); return s && FileSystem::IsExistsDir(*s); })
        .staticFunction("ReadFile", [](const std::string& p) -> std::optional<std::string> {
            // For a script, a refused path and a file that cannot be read look alike: both give no
            // value. ReadFileBytes, ReadAllLines and ReadEncodeFile follow the same pattern.
            auto s = ScriptPath(p, false);
            return s ? FileSystem::ReadFile(*s) : std::nullopt;
        })
        .staticFunction("ReadFileBytes", [](const std::string& p) -> std::optional<std::string> {
            auto s = ScriptPath(p, false);
            return s ? AsText(FileSystem::ReadFileBytes(*s)) : std::nullopt;
        })
        .staticFunction("ReadAllLines", [](const std::string& p) -> std::optional<std::vector<std::string>> {
            auto s = ScriptPath(p, false);
            return s ? FileSystem::ReadAllLines(*s) : std::nullopt;
        })
        .staticFunction("WriteFile", [](const std::string& p, const std::string& content) {
            // Writing is requested here, so only the data folder qualifies. The returned false
            // stands for a refused path as well as for a failed write.
            auto s = ScriptPath(p, true);
            return s && FileSystem::WriteFile(*s, content);
        })
        .staticFunction("WriteBytes", [](const std::string& p, const std::string& bytes) {
            auto s = ScriptPath(p, true);
            // The reverse of AsText: the Lua string's bytes are written as they are.
            return s && FileSystem::WriteBytes(*s, platform::asBytes(bytes));
        })
        .staticFunction("MakeDirectory", [](const std::string& p) {
            // Returns nothing, so a script learns of a refusal only from the log; the two delete
            // functions do the same.
            if (auto s = ScriptPath(p, true)) FileSystem::MakeDirectory(*s);
        })
        .staticFunction("DeleteDirectory", [](const std::string& p) {
            if (auto s = ScriptPath(p, true)) FileSystem::DeleteDirectory(*s);
        })
        .staticFunction("DeleteFile", [](const std::string& p) {
            if (auto s = ScriptPath(p, true)) FileSystem::DeleteFile(*s);
        })
        .staticFunction("CopyFile", [](const std::string& from, const std::string& to) {
            // The two ends follow different rules: a packaged file may be the source, but the
            // target must lie in the data folder. Copying from the package to the data folder
            // therefore works, while the other direction is refused.
            auto source = ScriptPath(from, false);
            auto target = ScriptPath(to, true);
            if (source && target) FileSystem::CopyFile(*source, *target);
        })
        .staticFunction("GetFiles", [](const std::string& p, const std::string& files, std::optional<std::string> filters) {
            auto s = ScriptPath(p, false);
            // A refused folder gives an empty list rather than no value, so a script can loop over
            // the result without a check. Left-out filters are passed as empty text.
            return s ? FileSystem::GetFiles(*s, files, filters.value_or("")) : std::vector<FileSystem::FileEntry>{};
        })
        .staticFunction("ReadEncodeFile", [](const std::string& p, const std::string& key) -> std::optional<std::string> {
            auto s = ScriptPath(p, false);
            return s ? FileSystem::ReadEncodeFile(*s, key) : std::nullopt;
        })
        .staticFunction("WriteEncodeFile", [](const std::string& p, const std::string& content, const std::string& key) {
            auto s = ScriptPath(p, true);
            return s && FileSystem::WriteEncodeFile(*s, content, key);
        });
    platform::EnumBinder<LocPath>(lua, "FileSystem.LocPath")
        .value("Loc_None", LocPath::Loc_None)
        .value("Loc_StreamingAssets", LocPath::Loc_StreamingAssets)
        .value("Loc_Persistent", LocPath::Loc_Persistent)
        .value("Loc_Custom", LocPath::Loc_Custom)
        .value("Loc_Count", LocPath::Loc_Count);
    // The isWWW flag may be left out and then counts as false. These functions only take and
    // return path text, so ScriptPath is not involved; it applies when a script uses the result
    // with FileSystem.
    platform::ClassBinder<FileUtils>(lua, "FileUtils")
        .staticFunction("GetStreamingAssetsPath",
                        [](const std::string& path, std::optional<bool> isWWW) { return FileUtils::GetStreamingAssetsPath(path, isWWW.value_or(false)); })
        .staticFunction("GetPersistentDataPath",
                        [](const std::string& path, std::optional<bool> isWWW) { return FileUtils::GetPersistentDataPath(path, isWWW.value_or(false)); })
        .staticFunction("GetDataPath",
                        [](const std::string& path, std::optional<bool> isWWW) { return FileUtils::GetDataPath(path, isWWW.value_or(false)); })
        .staticFunction("GetCachePath", &FileUtils::GetCachePath)
        .staticFunction("GetGameDataFilePath", &FileUtils::GetGameDataFilePath);
}

void RegisterAssets(platform::LuaState& lua) {
    platform::EnumBinder<AssetKind>(lua, "AssetKind")
        .value("Text", AssetKind::Text)
        .value("Template", AssetKind::Template)
        .value("Sprite", AssetKind::Sprite)
        .value("AudioClip", AssetKind::AudioClip)
        .value("Font", AssetKind::Font)
        .value("AnimatorController", AssetKind::AnimatorController)
        .value("BundleManifest", AssetKind::BundleManifest)
        .value("Bundle", AssetKind::Bundle);
    // Base types are registered ahead of the types that name them in base<>, here and for
    // LoadResourceBack below; keep that order when adding one. IsNull asks IsDestroyed, because a
    // script can still hold an asset object after it was destroyed.
    platform::ClassBinder<AssetObject>(lua, "AssetObject")
        .property("name", &AssetObject::name)
        .property("kind", &AssetObject::kind)
        .method("IsNull", &AssetObject::IsDestroyed);
    platform::ClassBinder<TextAsset>(lua, "TextAsset").base<AssetObject>().property("text", &TextAsset::text);
    // The parent is a plain pointer that is passed on for this one call and not kept by the
    // binding.
    platform::ClassBinder<ObjectTemplate>(lua, "ObjectTemplate")
        .base<AssetObject>()
        .method("Instantiate", [](const ObjectTemplate& t, platform::GameObject* parent) { return t.Instantiate(parent); });
    platform::ClassBinder<SpriteAsset>(lua, "SpriteAsset").base<AssetObject>().property("sprite", &SpriteAsset::sprite);
    // DataAsset and the three types under it add no members. They are bound so that scripts can
    // hold them, read the inherited name and kind, and pass them back to C++.
    platform::ClassBinder<DataAsset>(lua, "DataAsset").base<AssetObject>();
    platform::ClassBinder<AudioClip>(lua, "AudioClip").base<DataAsset>();
    platform::ClassBinder<FontAsset>(lua, "FontAsset").base<DataAsset>();
    platform::ClassBinder<AnimatorController>(lua, "AnimatorController").base<DataAsset>();
    platform::ClassBinder<AssetBundle>(lua, "AssetBundle").base<AssetObject>().method("GetAllAssetNames", &AssetBundle::GetAllAssetNames);

    platform::ClassBinder<LoadResourceBack>(lua, "LoadResourceBack")
        .method("Call", &LoadResourceBack::Call);
    // Lets a script build the callback object itself. The load methods further down take a plain
    // function and do this step through Bridge.
    platform::ClassBinder<ResourceLoadCallBackBridge>(lua, "ResourceLoadCallBackBridge")
        .base<LoadResourceBack>()
        .constructor<platform::LuaFunction>();
    // The four properties have getters only, so scripts can watch a request but not alter it.
    platform::ClassBinder<AsyncAssetLoadRequest>(lua, "AsyncAssetLoadRequest")
        .property("isDone", &AsyncAssetLoadRequest::isDone)
        .property("assetName", &AsyncAssetLoadRequest::assetName)
        .property("asset", &AsyncAssetLoadRequest::asset)
        .property("loadType", &AsyncAssetLoadRequest::loadType)
        .method("OnComplete", &AsyncAssetLoadRequest::OnComplete);
    // Scripts make a request of their own with its name, kind and script callback.
    lua.setFunction("AsyncAssetLoadRequest.new", [](const std::string& name, AssetKind kind, platform::LuaFunction callback) {
        // Bound as a function rather than a constructor because the script's callback must go
        // through Bridge first and the last argument is filled in here. The shared pointer lets
        // the script and a loader hold the same request.
        return std::make_shared<AsyncAssetLoadRequest>(name, kind, Bridge(callback), nullptr);
    });
}

void RegisterAssetBundleManager(platform::LuaState& lua) {
    using Manager = AssetBundleManager;
    // Builds the function bound for one kind of asset. The inner lambda captures kind and checked
    // by value, since it is called long after this function and its locals are gone.
    const auto queued = [](AssetKind kind, bool checked) {
        return [kind, checked](Manager& m, const std::string& ab, const std::string& asset, bool dontrelease,
                               platform::LuaFunction callback) {
            if (!checked) return m.AsyncLoad(kind, ab, asset, dontrelease, Bridge(callback), nullptr);
            // Template has no case of its own and takes the default, the AsyncLoad overload
            // without a kind. The return type is deduced, so the functions called here must all
            // return the same type.
            switch (kind) {
                case AssetKind::Sprite: return m.AsyncLoadSprites(ab, asset, dontrelease, Bridge(callback), nullptr);
                case AssetKind::AudioClip: return m.AsyncLoadAudioClip(ab, asset, dontrelease, Bridge(callback), nullptr);
                default: return m.AsyncLoad(ab, asset, dontrelease, Bridge(callback), nullptr);
            }
        };
    };
    platform::ClassBinder<Manager>(lua, "AssetBundleManager")
        .base<platform::Component>()
        .method("Initialize", &Manager::Initialize)
        .method("IsInitialized", &Manager::IsInitialized)
        .method("AddExternalAssetBundle", &Manager::AddExternalAssetBundle)
        .method("GetRealAssetPath", &Manager::GetRealAssetPath)
        .method("GetBundleId", &Manager::GetBundleId)
        .method("LoadTemplate", &Manager::LoadTemplate)
        .method("LoadSprites", &Manager::LoadSprites)
        .method("AsyncLoad", queued(AssetKind::Template, true))
        .method("AsyncLoadSprites", queued(AssetKind::Sprite, true))
        .method("AsyncLoadAudioClip", queued(AssetKind::AudioClip, true))
        .method("UnloadAssetBundle", &Manager::UnloadAssetBundle)
        .method("HasAllAssetLoadDone", &Manager::HasAllAssetLoadDone)
        .method("PrintAllAssetBundleNames", &Manager::PrintAllAssetBundleNames);
}

void RegisterResourceMgr(platform::LuaState& lua) {
    // Takes a pointer to a ResourceMgr member, so three async loaders share one wrapper. A loader
    // passed here must accept the same five arguments in the same order; others, such as
    // AsyncLoadAssetBundle, need a lambda of their own.
    const auto queued = [](auto load) {
        return [load](ResourceMgr& r, const std::string& ab, const std::string& asset, bool dontrelease,
                      platform::LuaFunction callback) { return (r.*load)(ab, asset, dontrelease, Bridge(callback), nullptr); };
    };
    platform::ClassBinder<ResourceMgr>(lua, "ResourceMgr")
        .base<platform::Component>()
        .method("Get", &ResourceMgr::Get)
        .method("Remove", &ResourceMgr::Remove)
        .method("ClearCache", &ResourceMgr::ClearCache)
        .method("ClearUp", &ResourceMgr::ClearUp)
        .method("Dispose", &ResourceMgr::Dispose)
        .method("AsyncUnloadUnusedAssets",
                [](ResourceMgr& r, platform::LuaFunction callback) {
                    // AsyncUnloadUnusedAssets gives back a routine, which is handed to
                    // StartRoutine on the same manager. The script receives no return value and
                    // learns of the outcome through its callback, which is copied because it must
                    // outlast this call.
                    r.StartRoutine(r.AsyncUnloadUnusedAssets([callback] { callback.tryCall(); }));
                })
        .method("CacheSize", &ResourceMgr::CacheSize)
        .method("LoadText", &ResourceMgr::LoadText)
        .method("LoadBytes",
                [](ResourceMgr& r, const std::string& name, bool crypted) { return AsText(r.LoadBytes(name, crypted)); })
        .method("LoadLuaScript", [](const ResourceMgr& r, const std::string& name) { return AsText(r.LoadLuaScript(name)); })
        .method("LoadTemplate", &ResourceMgr::LoadTemplate)
        .method("LoadAudioClip", &ResourceMgr::LoadAudioClip)
        .method("LoadAnimatorController", &ResourceMgr::LoadAnimatorController)
        .method("LoadSprites", &ResourceMgr::LoadSprites)
        .method("LoadSprite", &ResourceMgr::LoadSprite)
        .method("GetSprite", &ResourceMgr::GetSprite)
        .method("GetSpriteAtlasName", &ResourceMgr::GetSpriteAtlasName)
        .method("AsyncLoad", queued(&ResourceMgr::AsyncLoad))
        .method("AsyncLoadSprites", queued(&ResourceMgr::AsyncLoadSprites))
        .method("AsyncLoadAudioClip", queued(&ResourceMgr::AsyncLoadAudioClip))
        .method("AsyncLoadAssetBundle",
                [](ResourceMgr& r, const std::string& ab, platform::LuaFunction callback) {
                    // A whole bundle has no asset name and no dontrelease flag, so the shared
                    // wrapper does not fit.
                    return r.AsyncLoadAssetBundle(ab, Bridge(callback), nullptr);
                })
        .method("CoAsyncLoad",
                [](ResourceMgr& r, const std::string& ab, const std::string& asset, bool dontrelease, platform::LuaFunction callback) {
                    // Unlike AsyncLoad, this starts a routine and returns nothing, so the callback
                    // is the script's only way to receive the result.
                    r.StartRoutine(r.CoAsyncLoad(ab, asset, dontrelease, Bridge(callback), nullptr));
                })
        .method("UnloadAssetBundle", &ResourceMgr::UnloadAssetBundle)
        .method("HasAllAssetLoadDone", &ResourceMgr::HasAllAssetLoadDone)
        .method("PrintAllAssetBundleNames", &ResourceMgr::PrintAllAssetBundleNames);
}

}  // namespace

// The asset step comes before the managers because their functions take and return AssetKind,
// requests and asset objects.
void RegisterResourceBindings(platform::LuaState& lua) {
    RegisterFileSystem(lua);
    RegisterAssets(lua);
    RegisterAssetBundleManager(lua);
    RegisterResourceMgr(lua);
}
