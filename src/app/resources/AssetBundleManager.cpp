/*
 * Loads bundles with their dependencies, hands out assets from them, and counts references so that
 * shared bundles stay until the last user lets go. Names first pass through GetRealAssetPath,
 * whose result is the key of the bundle and request tables. Synchronous loads read at once;
 * asynchronous ones join a request list per bundle, and Update starts queued jobs that load the
 * bundle and answer its list. Both ways walk dependencies before the bundle that needs them and
 * undo their counts when that bundle fails. Initialize or InitializeAsync must run before the
 * public asset loads.
 */
#include "app/resources/AssetBundleManager.h"

#include "app/resources/FileSystem.h"
#include "app/resources/ResourceMgr.h"
#include "app/resources/ResourcePath.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

// Without a key list the key is its own id. With one, a key that is unlisted or has no id at its
// position gives nothing, and the manager's GetBundleId then falls back to the name.
std::optional<std::string> AssetBundleIndex::GetBundleId(const std::string& key) const {
    if (!bundleKeys) return key;
    for (std::size_t i = 0; i < bundleKeys->size(); ++i)
        if (ResourcePath::EqualsIgnoreCase((*bundleKeys)[i], key) && bundleIds && i < bundleIds->size())
            return (*bundleIds)[i];
    return std::nullopt;
}

// ---- set-up and names -------------------------------------------------------------------------

void AssetBundleManager::Initialize(const std::string& manifestName) {
    if (!m_isInitialized) {
        // Set before the load, because GetRealAssetPath and LoadAssetBundle recognise the manifest
        // bundle by this name, while no other bundle names are known yet.
        m_manifestName = manifestName;
        auto manifest = std::dynamic_pointer_cast<AssetBundleManifest>(
            LoadAsset(AssetKind::BundleManifest, manifestName, ManifestAssetName, true));
        if (!manifest) throw std::runtime_error("asset bundle manifest cannot be loaded: " + manifestName);
        m_manifest = manifest;
        SetAllBundleNames(manifest->GetAllAssetBundles());
        // The bundle's data can go, since m_manifest holds the object itself and false leaves it
        // unmarked.
        UnloadAssetBundle(m_manifestName, false);
    }
    m_isInitialized = true;
}

// The request below is only queued, so this routine finishes only if Update keeps being called.
// The index is read first because the manifest's name may map to an id in it.
platform::Routine AssetBundleManager::InitializeAsync(std::string manifestName) {
    if (m_isInitialized) co_return;
    assetBundleLoadType = AssetBundleLoadType::FromWeb;
    co_await LoadAssetBundleIndex();
    m_manifestName = manifestName;
    auto request = AsyncLoad(AssetKind::BundleManifest, manifestName, ManifestAssetName, true, nullptr,
                                    [this](const std::shared_ptr<AssetObject>& loaded) {
                                        m_manifest = std::dynamic_pointer_cast<AssetBundleManifest>(loaded);
                                        // A failed load leaves no manifest and an empty name
                                        // table.
                                        SetAllBundleNames(m_manifest ? m_manifest->GetAllAssetBundles()
                                                                     : std::vector<std::string>{});
                                    });
    while (request && !request->isDone) co_await platform::NextFrame{};
    UnloadAssetBundle(m_manifestName, false);
    m_isInitialized = true;
}

platform::Routine AssetBundleManager::LoadAssetBundleIndex() {
    const auto root = fs_ ? fs_->GetLocPath(FileSystem::LocPath::Loc_StreamingAssets) : std::nullopt;
    const std::string address = FileSystem::GetWWWPath(ResourcePath::Join(root.value_or(""), "abindex.json"));
    co_await WaitAsyncRead();
    const auto text = root ? FileSystem::ReadFile(LocalPathOf(address)) : std::nullopt;
    if (!text) {
        Log::LogError("adindex load fail, url:" + address);
        co_return;
    }
    try {
        const auto doc = nlohmann::json::parse(*text);
        // Filled aside and moved in whole, so a malformed file leaves the former index untouched.
        // Either list may be absent; AssetBundleIndex::GetBundleId copes with that.
        AssetBundleIndex index;
        if (doc.contains("bundleIds")) index.bundleIds = doc.at("bundleIds").get<std::vector<std::string>>();
        if (doc.contains("bundleKeys")) index.bundleKeys = doc.at("bundleKeys").get<std::vector<std::string>>();
        assetBundleIndex = std::move(index);
    } catch (const std::exception& e) {
        Log::LogError(std::string("adindex load fail:") + e.what());
    }
}

// Maps the lower-case file name to the stored name, so "UI/Common.ab" is found as "common.ab". If
// two stored names share a file name, the first keeps it.
void AssetBundleManager::SetAllBundleNames(std::vector<std::string> names) {
    m_allBundleNames = std::move(names);
    m_bundleNamesByFile.clear();
    for (const auto& stored : m_allBundleNames)
        m_bundleNamesByFile.try_emplace(ResourcePath::ToLower(ResourcePath::FileName(stored)), stored);
}

void AssetBundleManager::AddExternalAssetBundle(const std::string& name) {
    for (const auto& known : m_externBundleNames)
        if (known == name) return;
    m_externBundleNames.push_back(name);
}

std::string AssetBundleManager::GetBundleId(const std::string& abName) const {
    if (!assetBundleIndex) return abName;
    return assetBundleIndex->GetBundleId(abName).value_or(abName);
}

// The order of the tests matters: the manifest gets no extension, external bundles come before the
// package's own, and a name with a folder is taken as it is, without a check that it exists. After
// that the index decides if there is one, else the table of file names. With ".ab" as the
// extension, "Common" becomes "Common.ab" and finds a stored "ui/common.ab". Only that last lookup
// can fail.
std::optional<std::string> AssetBundleManager::GetRealAssetPath(const std::string& abName) const {
    if (abName == m_manifestName) return GetBundleId(abName);
    const std::string ext(AppConst::AssetBundleExtName);
    const std::string name = ResourcePath::EndsWith(abName, ext) ? abName : abName + ext;
    for (const auto& known : m_externBundleNames)
        if (ResourcePath::EqualsIgnoreCase(known, name)) return GetBundleId(known);
    if (name.find('/') != std::string::npos) return name;
    if (assetBundleIndex) return GetBundleId(name);
    if (const auto it = m_bundleNamesByFile.find(ResourcePath::ToLower(name)); it != m_bundleNamesByFile.end())
        return it->second;
    Log::LogError("[res] ab asset bundle name not found:" + name);
    return std::nullopt;
}

// Asks the manifest once per bundle and keeps the answer, even an empty one. The record is also
// what GetLoadedAssetBundle checks and what UnloadAssetBundle follows, so a bundle entered without
// it would not release its dependencies.
const std::vector<std::string>& AssetBundleManager::Dependencies(const std::string& abName) {
    auto it = m_dependencies.find(abName);
    if (it == m_dependencies.end())
        it = m_dependencies.emplace(abName, m_manifest ? m_manifest->GetDependencies(abName) : std::vector<std::string>{}).first;
    return it->second;
}

// Undoes what a walk did for a bundle that then failed to load. A dependency that the walk itself
// loaded is unloaded together with its own dependencies; one that was there before only loses the
// count it was given.
void AssetBundleManager::GiveBackDependencies(const std::vector<RaisedDependency>& raised) {
    for (const auto& dependency : raised) {
        const auto it = m_loadedAssetBundles.find(dependency.name);
        if (it == m_loadedAssetBundles.end()) continue;
        if (dependency.loadedHere) UnloadAssetBundle(dependency.name, false);
        else --it->second.referencedCount;
    }
}

void AssetBundleManager::CacheAsset(const std::string& name, const std::shared_ptr<AssetObject>& asset, bool dontrelease) {
    if (resources_) resources_->Add(name, asset, dontrelease);
}

std::shared_ptr<AssetObject> AssetBundleManager::CachedAsset(const std::string& name) const {
    return resources_ ? resources_->Get(name) : nullptr;
}

// The first count belongs to whoever caused the load: the caller, or the bundle that depends on
// this one.
void AssetBundleManager::StoreLoaded(const std::string& abName, std::shared_ptr<AssetBundle> bundle) {
    m_loadedAssetBundles[abName] = AssetBundleInfo{std::move(bundle), 1};
}

// ---- synchronous loads ------------------------------------------------------------------------

// Dependencies are walked with a stack of their own, not by recursion: a manifest may come with
// an update, so chains of any length load, each bundle once, and a cycle is cut.
std::shared_ptr<AssetBundle> AssetBundleManager::LoadAssetBundle(const std::string& abName) {
    // A bundle that is already loaded is returned without another count.
    if (const auto it = m_loadedAssetBundles.find(abName); it != m_loadedAssetBundles.end()) return it->second.assetBundle;
    struct Pending {
        std::string name;
        std::vector<std::string> dependencies;
        std::size_t next = 0;
        std::vector<RaisedDependency> raised;
    };
    // The bundles from the requested one down to the current one. If A needs B and C, and B needs
    // C, then C loads first for B with count 1, B follows, A finds C loaded and raises it to 2,
    // and A is read last.
    std::vector<Pending> walk;
    std::unordered_set<std::string> inWalk;
    auto enter = [&](const std::string& name) {
        Pending pending{name, {}, 0, {}};
        if (name != m_manifestName) pending.dependencies = Dependencies(name);
        inWalk.insert(name);
        walk.push_back(std::move(pending));
    };
    enter(abName);
    std::shared_ptr<AssetBundle> result;
    while (!walk.empty()) {
        Pending& top = walk.back();
        if (top.next < top.dependencies.size()) {
            // Copied, because enter() may grow walk and move the element that top refers to.
            const std::string dependency = top.dependencies[top.next++];
            // With A needing B and B needing A, B skips A here, loads, and A follows; the skipped
            // link adds no count.
            if (inWalk.count(dependency)) continue;
            if (auto it = m_loadedAssetBundles.find(dependency); it != m_loadedAssetBundles.end()) {
                ++it->second.referencedCount;
                top.raised.push_back({dependency, false});
            } else {
                enter(dependency);
            }
            continue;
        }
        Pending done = std::move(top);
        walk.pop_back();
        inWalk.erase(done.name);
        // All dependencies have been tried by now. One that failed does not stop this bundle from
        // loading; it is just absent from the raised list.
        auto bundle = AssetBundle::LoadFromFile(done.name, fs_ ? fs_->GetFilePath(done.name) : std::string());
        if (bundle) StoreLoaded(done.name, bundle);
        else GiveBackDependencies(done.raised);
        // The requested bundle was entered first, so it leaves last and its outcome is the result.
        if (walk.empty()) result = std::move(bundle);
        else if (bundle) walk.back().raised.push_back({done.name, true});
    }
    return result;
}

std::shared_ptr<AssetObject> AssetBundleManager::LoadAsset(AssetKind kind, const std::string& abName,
                                                           const std::string& assetName, bool dontrelease) {
    // The cache is keyed by asset name alone. A cached asset of another kind under that name
    // therefore ends the load with null, and the bundle is not tried.
    if (const auto cached = CachedAsset(assetName)) return cached->kind() == kind ? cached : nullptr;
    const auto real = GetRealAssetPath(abName);
    if (!real) return nullptr;
    const auto bundle = LoadAssetBundle(*real);
    if (!bundle) {
        Log::LogError(fmt::format("[res] ab:{0} sync load error!", *real));
        return nullptr;
    }
    auto asset = bundle->LoadAsset(assetName, kind);
    if (!asset) Log::LogError(fmt::format("[res] ab:{0} sync load asset:{1} load error!", *real, assetName));
    else CacheAsset(assetName, asset, dontrelease);
    return asset;
}

bool AssetBundleManager::LoadAssets(AssetKind kind, const std::string& abName, bool dontrelease) {
    const auto real = GetRealAssetPath(abName);
    if (!real) return false;
    const auto bundle = LoadAssetBundle(*real);
    if (!bundle) {
        Log::LogError(fmt::format("[res] ab:{0} sync load sprites error!", *real));
        return false;
    }
    const auto assets = bundle->LoadAllAssets(kind);
    // Each object is cached under its own name, so later loads find a single sprite without naming
    // its atlas.
    for (const auto& asset : assets) CacheAsset(asset->name(), asset, dontrelease);
    if (assets.empty()) {
        // A bundle without assets of the kind is a failed load, not a success.
        Log::LogError(fmt::format("[res] ab:{0} sync load all assets error!", *real));
        return false;
    }
    return true;
}

// Guards the public loads. The two initializers call LoadAsset and AsyncLoad directly, since they
// load the manifest while the flag is still false.
bool AssetBundleManager::CheckInitialized() const {
    if (!m_isInitialized) Log::LogWarning("[res] res mgr not initialize before load!");
    return m_isInitialized;
}

std::shared_ptr<ObjectTemplate> AssetBundleManager::LoadTemplate(const std::string& abName, const std::string& assetName,
                                                                 bool dontrelease) {
    if (!CheckInitialized()) return nullptr;
    return std::dynamic_pointer_cast<ObjectTemplate>(LoadAsset(AssetKind::Template, abName, assetName, dontrelease));
}

bool AssetBundleManager::LoadSprites(const std::string& abName, bool dontrelease) {
    return CheckInitialized() && LoadAssets(AssetKind::Sprite, abName, dontrelease);
}

AssetBundleManager::RequestPtr AssetBundleManager::AsyncLoadChecked(AssetKind kind, const std::string& abName,
                                                                    const std::string& assetName, bool dontrelease,
                                                                    std::shared_ptr<LoadResourceBack> luaCallback,
                                                                    AsyncAssetLoadRequest::ShapCallback shapCallback) {
    if (!CheckInitialized()) return nullptr;
    return AsyncLoad(kind, abName, assetName, dontrelease, std::move(luaCallback), std::move(shapCallback));
}

AssetBundleManager::RequestPtr AssetBundleManager::AsyncLoad(const std::string& abName, const std::string& assetName,
                                                             bool dontrelease, std::shared_ptr<LoadResourceBack> luaCallback,
                                                             AsyncAssetLoadRequest::ShapCallback shapCallback) {
    return AsyncLoadChecked(AssetKind::Template, abName, assetName, dontrelease, std::move(luaCallback), std::move(shapCallback));
}

AssetBundleManager::RequestPtr AssetBundleManager::AsyncLoadSprites(const std::string& abName, const std::string& assetName,
                                                                    bool dontrelease, std::shared_ptr<LoadResourceBack> luaCallback,
                                                                    AsyncAssetLoadRequest::ShapCallback shapCallback) {
    return AsyncLoadChecked(AssetKind::Sprite, abName, assetName, dontrelease, std::move(luaCallback), std::move(shapCallback));
}

AssetBundleManager::RequestPtr AssetBundleManager::AsyncLoadAudioClip(const std::string& abName, const std::string& assetName,
                                                                      bool dontrelease, std::shared_ptr<LoadResourceBack> luaCallback,
                                                                      AsyncAssetLoadRequest::ShapCallback shapCallback) {
    return AsyncLoadChecked(AssetKind::AudioClip, abName, assetName, dontrelease, std::move(luaCallback), std::move(shapCallback));
}

// ---- queued loads -----------------------------------------------------------------------------

AssetBundleManager::RequestPtr AssetBundleManager::AsyncLoad(AssetKind kind, const std::string& abName,
                                                             const std::string& assetName, bool dontrelease,
                                                             std::shared_ptr<LoadResourceBack> luaCallback,
                                                             AsyncAssetLoadRequest::ShapCallback shapCallback) {
    // Null comes back only for a name that cannot be resolved. Otherwise the caller gets a
    // request, which may already be complete when the asset was cached.
    const auto real = GetRealAssetPath(abName);
    if (!real) return nullptr;
    auto request = std::make_shared<AsyncAssetLoadRequest>(assetName, kind, std::move(luaCallback), std::move(shapCallback));
    if (!assetName.empty()) {
        if (kind != AssetKind::Sprite) {
            if (const auto cached = CachedAsset(assetName); cached && cached->kind() == kind) {
                request->OnComplete(cached);
                return request;
            }
        } else if (SpriteMgr::Instance().HasAtlasSpriteLoaded(assetName)) {
            // The name of a sprite request means an atlas, so SpriteMgr is asked instead of the
            // general cache, and the atlas's first sprite is the answer.
            request->OnComplete(SpriteMgr::Instance().GetFirstAtlasSprite(assetName));
            return request;
        }
    }
    // One list and one job per bundle: the first request creates both, and later ones only join
    // the list. The job keeps the first request's dontrelease and kind, while each request keeps
    // its own kind for the asset it wants.
    auto [list, created] = m_loadingRequests.try_emplace(*real);
    list->second.push_back(request);
    if (created) m_requestQueue.push_back(RequestLoadData{*real, dontrelease, kind});
    return request;
}

void AssetBundleManager::Update() {
    // Starts at most one job per call, oldest first, and none while cowork_limit jobs are running.
    if (working < cowork_limit && !m_requestQueue.empty()) {
        RequestLoadData job = m_requestQueue.front();
        m_requestQueue.pop_front();
        StartRoutine(OnRequestLoad(std::move(job)));
    }
}

platform::Routine AssetBundleManager::WaitAsyncRead() {
    // Waits at least one frame, even when asyncReadFrames is zero or negative.
    for (int frame = 0; frame < std::max(1, asyncReadFrames); ++frame) co_await platform::NextFrame{};
}

// Loads one bundle if needed, then answers its request list in order. working is raised on entry
// and given back on both ways out; a path that skipped that would take a place from Update for
// good.
platform::Routine AssetBundleManager::OnRequestLoad(RequestLoadData job) {
    ++working;
    const std::string abName = job.abName;
    if (!GetLoadedAssetBundle(abName)) {
        co_await OnLoadAssetBundle(abName, job.assetType, assetBundleLoadType == AssetBundleLoadType::FromWeb);
        if (!m_loadedAssetBundles.count(abName)) {
            Log::LogError(fmt::format("[res] ab:{0} async loaded error!", abName));
            // The list is taken out of the table before the callbacks run, so one that asks for
            // the same bundle again gets a new list and a new job.
            auto requests = std::move(m_loadingRequests[abName]);
            m_loadingRequests.erase(abName);
            for (const auto& request : requests)
                if (!request->isDone) request->OnComplete(nullptr);
            --working;
            co_return;
        }
    }
    if (!m_loadingRequests.count(abName)) {
        Log::LogError(fmt::format("[res] ab:{0} async load reqeust list not found!", abName));
    } else {
        // Requests that join while the job waits are served by this job: the length is read anew.
        for (std::size_t i = 0; i < m_loadingRequests[abName].size(); ++i) {
            // Copied, because the list may grow and move its elements while this request waits.
            const RequestPtr request = m_loadingRequests[abName][i];
            // Looked up again for each request, since waits and callbacks in between can change
            // the table. The shared pointer then keeps the bundle object alive through the next
            // wait.
            const auto bundleIt = m_loadedAssetBundles.find(abName);
            const auto bundle = bundleIt == m_loadedAssetBundles.end() ? nullptr : bundleIt->second.assetBundle;
            // Each request is served with its own kind, whichever request created the job.
            const AssetKind kind = request->loadType;
            if (!bundle) {
                request->OnComplete(nullptr);
            } else if (kind == AssetKind::Sprite) {
                co_await WaitAsyncRead();
                const auto objects = bundle->LoadAssetWithSubAssets(request->assetName, kind);
                if (objects.empty()) {
                    Log::LogError(fmt::format("[res] ab:{0} async load all assets error!", abName));
                    request->OnComplete(nullptr);
                } else {
                    // The whole atlas is cached, though the request itself is answered with the
                    // first sprite only.
                    for (const auto& object : objects) CacheAsset(object->name(), object, job.dontRelease);
                    request->OnComplete(objects.front());
                }
            } else if (kind == AssetKind::Bundle || request->assetName.empty()) {
                request->OnComplete(bundle);
            } else if (const auto cached = CachedAsset(request->assetName); cached && cached->kind() == kind) {
                // An earlier request in the same list may have loaded this asset already, which
                // saves the wait and the read.
                request->OnComplete(cached);
            } else {
                co_await WaitAsyncRead();
                const auto asset = bundle->LoadAsset(request->assetName, kind);
                if (!asset) Log::LogError(fmt::format("[res] ab:{0} async load asset:{1} error!", abName, request->assetName));
                else CacheAsset(request->assetName, asset, job.dontRelease);
                request->OnComplete(asset);
            }
        }
    }
    // Erased only after the last answer: while the entry exists, new requests join this job and
    // UnloadAssetBundle leaves the bundle loaded.
    m_loadingRequests.erase(abName);
    --working;
}

platform::Routine AssetBundleManager::OnLoadAssetBundle(std::string abName, AssetKind kind, bool fromWeb) {
    // The same walk as the synchronous load, waiting where a read takes frames.
    struct Pending {
        std::string name;
        std::string path;
        std::vector<std::string> dependencies;
        std::size_t next = 0;
        std::vector<RaisedDependency> raised;
    };
    // Elements are named through walk.back() each time, because references into the vector would
    // not survive a later enter().
    std::vector<Pending> walk;
    std::unordered_set<std::string> inWalk;
    auto enter = [&](const std::string& name) {
        // Tells other jobs that the bundle is under way, so they wait for it instead of reading it
        // twice.
        m_loadingAssetBundles.insert(name);
        Pending pending{name, fs_ ? fs_->GetFilePath(name) : std::string(), {}, 0, {}};
        // A manifest is loaded without dependencies: m_manifest is not set yet, and asking now
        // would record an empty list for the name.
        if (kind != AssetKind::BundleManifest && name != m_manifestName) pending.dependencies = Dependencies(name);
        inWalk.insert(name);
        walk.push_back(std::move(pending));
    };
    auto leave = [&]() {
        Pending left = std::move(walk.back());
        walk.pop_back();
        inWalk.erase(left.name);
        return left;
    };
    enter(abName);
    while (!walk.empty()) {
        if (walk.back().next < walk.back().dependencies.size()) {
            const std::string dependency = walk.back().dependencies[walk.back().next++];
            // A dependency cycle is cut: waiting for a bundle up the walk would never end.
            if (inWalk.count(dependency)) continue;
            while (m_loadingAssetBundles.count(dependency)) co_await platform::NextFrame{};
            // After the wait there are three cases: a loaded dependency gets one more count, one
            // that nobody has asked for is entered here, and one with a request list of its own is
            // left to that job without a count.
            if (auto it = m_loadedAssetBundles.find(dependency); it != m_loadedAssetBundles.end()) {
                ++it->second.referencedCount;
                walk.back().raised.push_back({dependency, false});
            } else if (!m_loadingRequests.count(dependency)) {
                enter(dependency);
            }
            continue;
        }
        co_await WaitAsyncRead();
        // The bundle stays in the walk and in m_loadingAssetBundles during the wait above, so
        // other jobs keep waiting for it until its outcome is stored.
        Pending done = leave();
        auto bundle = fromWeb ? FetchFromWeb(done.name, done.path) : AssetBundle::LoadFromFile(done.name, done.path);
        const bool loaded = bundle != nullptr;
        if (loaded) {
            StoreLoaded(done.name, std::move(bundle));
        } else {
            if (!fromWeb) Log::LogError(fmt::format("[res] ab:{0} async loading error", done.path));
            GiveBackDependencies(done.raised);
        }
        // Done after a failure too, or jobs that wait for this name would never go on.
        m_loadingAssetBundles.erase(done.name);
        if (walk.empty()) continue;
        if (loaded) {
            walk.back().raised.push_back({done.name, true});
        } else if (fromWeb) {
            // A web load needs every dependency: the bundles that wait for this one are not fetched.
            while (!walk.empty()) {
                // If A needs B, B needs C and C fails, then B and A leave unread, give back the
                // dependencies they had raised and free their names for waiting jobs. Local loads
                // go on with the dependent bundle instead.
                Pending dependent = leave();
                GiveBackDependencies(dependent.raised);
                m_loadingAssetBundles.erase(dependent.name);
            }
        }
    }
}

std::string AssetBundleManager::LocalPathOf(const std::string& url) {
    const std::string www = FileSystem::GetWWWPath(url);
    return www.substr(std::string_view("file://").size());
}

std::shared_ptr<AssetBundle> AssetBundleManager::FetchFromWeb(const std::string& abName, const std::string& address) {
    // The game's bundles ship with the package: web loads read local addresses.
    auto bundle = address.empty() ? nullptr : AssetBundle::LoadFromFile(abName, LocalPathOf(address));
    if (!bundle)
        Log::LogError("[res] ab download error:" + std::string(address.empty() ? "NotFound" : "DataProcessingError") +
                      " url:" + FileSystem::GetWWWPath(address));
    return bundle;
}

// ---- queries and unloading --------------------------------------------------------------------

const AssetBundleManager::AssetBundleInfo* AssetBundleManager::GetLoadedAssetBundle(const std::string& abName) const {
    const auto it = m_loadedAssetBundles.find(abName);
    if (it == m_loadedAssetBundles.end()) return nullptr;
    if (const auto deps = m_dependencies.find(abName); deps != m_dependencies.end())
        for (const auto& dependency : deps->second)
            if (!m_loadedAssetBundles.count(dependency)) return nullptr;
    return &it->second;
}

// Unloads the bundle, then each recorded dependency in order with its own dependencies, depth
// first; a stack of names stands in for recursion.
void AssetBundleManager::UnloadAssetBundle(const std::string& abName, bool force) {
    std::vector<std::string> pending{abName};
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        const auto real = GetRealAssetPath(name);
        if (!real) continue;
        if (auto it = m_loadedAssetBundles.find(*real); it != m_loadedAssetBundles.end()) {
            auto& info = it->second;
            // One call takes away one count, so a bundle with count 2 survives the first call and
            // goes at the second.
            if (--info.referencedCount <= 0) {
                // A job still has requests to answer from this bundle, so it stays loaded with its
                // lowered count.
                if (m_loadingRequests.count(*real)) {
                    Log::LogWarning(fmt::format("[res] unload ab:{0} ref_count:{1} failed for the load request processing...",
                                                *real, info.referencedCount));
                } else {
                    info.assetBundle->Unload(force);
                    m_loadedAssetBundles.erase(it);
                }
            }
        }
        if (auto deps = m_dependencies.find(*real); deps != m_dependencies.end()) {
            // Taken out before the dependencies are visited, which ends cycles: a second visit to
            // the same name finds no record to follow. The next load asks the manifest for it
            // again.
            const auto dependencies = std::move(deps->second);
            m_dependencies.erase(deps);
            // Pushed in reverse because the stack is read from its end: for B and C, C goes in
            // first, so B and everything below it come before C.
            pending.insert(pending.end(), dependencies.rbegin(), dependencies.rend());
        }
    }
}

// Marks every object loaded from the bundles as destroyed, whatever the counts say, and then
// empties the tables. The external names and the bundle index stay. With the flag cleared, the
// public loads are refused until the manager is initialized again.
void AssetBundleManager::Dispose() {
    for (auto& [name, info] : m_loadedAssetBundles) info.assetBundle->Unload(true);
    m_manifest.reset();
    SetAllBundleNames({});
    m_dependencies.clear();
    m_loadedAssetBundles.clear();
    m_loadingRequests.clear();
    m_requestQueue.clear();
    m_isInitialized = false;
}
