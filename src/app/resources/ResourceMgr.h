#pragma once
// The one entry point for resources by bare name: text and bytes of files (decrypting signed
// ".bytes" files), assets out of the bundles, and a cache of every asset loaded so far, keyed by
// the lower-cased asset name. Text assets are never cached; sprites live in the sprite cache.

#include "app/resources/AssetBundleManager.h"
#include "app/resources/AssetObjects.h"
#include "app/resources/FileDecoder.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class FileSystem;

class ResourceMgr : public platform::Component {
public:
    struct CacheValue {
        std::shared_ptr<AssetObject> obj;
        bool dontRelease = false;
    };

    // The name of the verification key among the built-in resources.
    static constexpr const char* PublicKeyName = "pub.key";

    // Joins the file system, this manager, the bundle manager on the same object and the sprite
    // list into one resource system. The manager shares the file system: a script may put
    // another one in its place while loads are still served from this one.
    void Connect(std::shared_ptr<FileSystem> fs);
    FileSystem* GetFileSystem() const { return fs_.get(); }

    // Cache.
    std::shared_ptr<AssetObject> Get(const std::string& assetName);
    void Add(const std::string& assetName, const std::shared_ptr<AssetObject>& value, bool dontrelease);
    void Remove(const std::string& assetName);
    void ClearCache(bool dispose);
    void ClearUp(bool dispose) { ClearCache(dispose); }
    void Dispose();
    platform::Routine AsyncUnloadUnusedAssets(std::function<void()> callback);
    std::size_t CacheSize() const { return m_cache.size(); }

    // Files. A decrypting load of a ".bytes" name that fails gives the empty text (LoadText) or
    // nullopt (LoadBytes); a plain load of a name found nowhere gives nullopt.
    std::optional<std::string> LoadText(const std::string& filename, bool crypted);
    std::optional<platform::Bytes> LoadBytes(const std::string& filename, bool crypted);
    std::optional<platform::Bytes> LoadLuaScript(const std::string&) const { return std::nullopt; }

    // Assets from bundles.
    std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& abName, const std::string& assetName, bool dontrelease);
    std::shared_ptr<AudioClip> LoadAudioClip(const std::string& abName, const std::string& assetName, bool dontrelease);
    std::shared_ptr<AnimatorController> LoadAnimatorController(const std::string& abName, const std::string& assetName,
                                                               bool dontrelease);
    void LoadSprites(const std::string& abName, bool dontrelease);
    std::shared_ptr<SpriteAsset> LoadSprite(const std::string& abName, const std::string& spriteName);
    std::shared_ptr<SpriteAsset> GetSprite(const std::string& name);
    std::optional<std::string> GetSpriteAtlasName(const std::string& spriteName) const;

    using RequestPtr = AssetBundleManager::RequestPtr;
    using ShapCallback = AsyncAssetLoadRequest::ShapCallback;
    RequestPtr AsyncLoad(const std::string& abName, const std::string& assetName, bool dontrelease,
                         std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback);
    RequestPtr AsyncLoadSprites(const std::string& abName, const std::string& assetName, bool dontrelease,
                                std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback);
    RequestPtr AsyncLoadAudioClip(const std::string& abName, const std::string& assetName, bool dontrelease,
                                  std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback);
    RequestPtr AsyncLoadAssetBundle(const std::string& abName, std::shared_ptr<LoadResourceBack> luaCallback,
                                    ShapCallback shapCallback);
    platform::Routine CoAsyncLoad(std::string abName, std::string assetName, bool dontrelease,
                                  std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback);
    void UnloadAssetBundle(const std::string& abName, bool force);
    bool HasAllAssetLoadDone() const;
    void PrintAllAssetBundleNames() const {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    FileDecoder& Decoder();
    std::optional<platform::Bytes> LoadDecrypted(const std::string& filename);
    AssetBundleManager& RequireBundles() const;

    std::shared_ptr<FileSystem> fs_;
    platform::ObjectRef<AssetBundleManager> bundles_;
    std::optional<FileDecoder> decoder;
    std::unordered_map<std::string, CacheValue> m_cache;
};
