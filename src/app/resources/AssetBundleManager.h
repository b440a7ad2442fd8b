#pragma once
// Loads asset bundles with their dependencies, keeps them loaded with reference counts, serves
// single assets at once or through a queue of asynchronous jobs (at most five at a time, at most
// one started per frame) and unloads bundles with their dependencies.

#include "app/resources/AssetBundle.h"
#include "app/resources/AssetObjects.h"
#include "app/resources/AsyncAssetLoadRequest.h"
#include "platform/core/Component.h"

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class FileSystem;
class ResourceMgr;

// The web bundle index "abindex.json": logical bundle names (keys) to stored names (ids).
struct AssetBundleIndex {
    std::optional<std::vector<std::string>> bundleIds;
    std::optional<std::vector<std::string>> bundleKeys;
    // The id of key (ignoring case); key itself without keys; nullopt when no key matches.
    std::optional<std::string> GetBundleId(const std::string& key) const;
};

class AssetBundleManager : public platform::Component {
public:
    enum class AssetBundleLoadType { FromFile = 0, FromWeb = 1 };

    struct AssetBundleInfo {
        std::shared_ptr<AssetBundle> assetBundle;
        int referencedCount = 1;
    };
    struct RequestLoadData {
        std::string abName;
        bool dontRelease = false;
        AssetKind assetType = AssetKind::Template;
    };
    using RequestPtr = std::shared_ptr<AsyncAssetLoadRequest>;

    // The name of the manifest asset inside the manifest bundle.
    static constexpr const char* ManifestAssetName = "AssetBundleManifest";

    void SetFileSystem(std::shared_ptr<FileSystem> fs) { fs_ = std::move(fs); }
    void SetResourceMgr(ResourceMgr* resources) { resources_ = resources; }

    // Throws std::runtime_error when the manifest bundle or its manifest cannot be loaded.
    void Initialize(const std::string& manifestName);
    platform::Routine InitializeAsync(std::string manifestName);
    platform::Routine LoadAssetBundleIndex();
    void AddExternalAssetBundle(const std::string& name);
    std::optional<std::string> GetRealAssetPath(const std::string& abName) const;
    std::string GetBundleId(const std::string& abName) const;

    std::shared_ptr<AssetBundle> LoadAssetBundle(const std::string& abName);
    std::shared_ptr<AssetObject> LoadAsset(AssetKind kind, const std::string& abName, const std::string& assetName,
                                           bool dontrelease);
    bool LoadAssets(AssetKind kind, const std::string& abName, bool dontrelease);
    RequestPtr AsyncLoad(AssetKind kind, const std::string& abName, const std::string& assetName, bool dontrelease,
                         std::shared_ptr<LoadResourceBack> luaCallback, AsyncAssetLoadRequest::ShapCallback shapCallback);

    // Fixed-kind entry points: refused with a warning before initialisation.
    std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& abName, const std::string& assetName, bool dontrelease);
    bool LoadSprites(const std::string& abName, bool dontrelease);
    RequestPtr AsyncLoad(const std::string& abName, const std::string& assetName, bool dontrelease,
                         std::shared_ptr<LoadResourceBack> luaCallback, AsyncAssetLoadRequest::ShapCallback shapCallback);
    RequestPtr AsyncLoadSprites(const std::string& abName, const std::string& assetName, bool dontrelease,
                                std::shared_ptr<LoadResourceBack> luaCallback, AsyncAssetLoadRequest::ShapCallback shapCallback);
    RequestPtr AsyncLoadAudioClip(const std::string& abName, const std::string& assetName, bool dontrelease,
                                  std::shared_ptr<LoadResourceBack> luaCallback, AsyncAssetLoadRequest::ShapCallback shapCallback);

    const AssetBundleInfo* GetLoadedAssetBundle(const std::string& abName) const;
    void UnloadAssetBundle(const std::string& abName, bool force);
    bool HasAllAssetLoadDone() const { return m_loadingRequests.empty(); }
    void PrintAllAssetBundleNames() const {}
    void Dispose();

    bool IsInitialized() const { return m_isInitialized; }
    int WorkingJobs() const { return working; }
    std::size_t QueuedJobs() const { return m_requestQueue.size(); }
    // Frames an asynchronous read of the platform takes (at least one).
    int asyncReadFrames = 1;

    int cowork_limit = 5;
    AssetBundleLoadType assetBundleLoadType = AssetBundleLoadType::FromFile;

protected:
    void Update() override;

private:
    bool CheckInitialized() const;
    RequestPtr AsyncLoadChecked(AssetKind kind, const std::string& abName, const std::string& assetName, bool dontrelease,
                                std::shared_ptr<LoadResourceBack> luaCallback, AsyncAssetLoadRequest::ShapCallback shapCallback);
    const std::vector<std::string>& Dependencies(const std::string& abName);
    struct RaisedDependency {
        std::string name;
        bool loadedHere;  // loaded by this load, not only counted
    };
    // Gives back the counts that a failed load raised on its dependencies.
    void GiveBackDependencies(const std::vector<RaisedDependency>& raised);
    void CacheAsset(const std::string& name, const std::shared_ptr<AssetObject>& asset, bool dontrelease);
    std::shared_ptr<AssetObject> CachedAsset(const std::string& name) const;
    platform::Routine WaitAsyncRead();
    platform::Routine OnRequestLoad(RequestLoadData job);
    // Reads a bundle file (or its web address) and its dependencies over later frames.
    platform::Routine OnLoadAssetBundle(std::string abName, AssetKind kind, bool fromWeb);
    void SetAllBundleNames(std::vector<std::string> names);
    // The file behind a local web address ("file://..." or a plain path).
    static std::string LocalPathOf(const std::string& url);
    std::shared_ptr<AssetBundle> FetchFromWeb(const std::string& abName, const std::string& address);
    void StoreLoaded(const std::string& abName, std::shared_ptr<AssetBundle> bundle);

    std::shared_ptr<FileSystem> fs_;
    ResourceMgr* resources_ = nullptr;  // on the same object: they go together

    std::shared_ptr<AssetBundleManifest> m_manifest;
    std::vector<std::string> m_allBundleNames;
    std::vector<std::string> m_externBundleNames;
    std::optional<AssetBundleIndex> assetBundleIndex;
    std::string m_manifestName;
    std::unordered_map<std::string, std::vector<std::string>> m_dependencies;
    std::unordered_map<std::string, AssetBundleInfo> m_loadedAssetBundles;
    std::set<std::string> m_loadingAssetBundles;
    std::unordered_map<std::string, std::vector<RequestPtr>> m_loadingRequests;
    int working = 0;
    std::deque<RequestLoadData> m_requestQueue;
    bool m_isInitialized = false;
    // The stored names of m_allBundleNames by their lower-cased file name (the first of each).
    std::unordered_map<std::string, std::string> m_bundleNamesByFile;
};
