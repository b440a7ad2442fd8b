/*
 * Serves files and bundle assets by name and keeps the loaded assets in a cache. File requests go
 * to the file system, through the decoder when decryption is asked for; asset requests go to the
 * bundle manager on the same object, and sprites are looked up in SpriteMgr. Awake hooks this
 * manager into the engine's template and sprite lookups, and Connect supplies the file system,
 * which has to happen before the first decrypting load. Asset loads throw std::logic_error when
 * there is no bundle manager, while file loads without a file system give an empty result.
 */
#include "app/resources/ResourceMgr.h"

#include "platform/core/ContentSource.h"
#include "platform/render/components/RenderSystem.h"

#include "app/resources/FileSystem.h"
#include "app/resources/ResourcePath.h"
#include "app/resources/SpriteMgr.h"
#include "app/root/AppConst.h"
#include "app/root/Log.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Engine-layer templates (the pool's, the placeholders') come out of the same bundles:
// bundle name = asset name.
void ProvideEngineTemplates(ResourceMgr& resources) {
    // The content source keeps the loader and may call it after this component is gone, so the
    // manager is looked up through the reference on each call instead of being captured as a raw
    // pointer.
    platform::ObjectRef<ResourceMgr> self(&resources);
    platform::ContentSource::Of(resources.engine())
        .SetLoader(platform::ContentKind::Template, [self](const std::string& name) -> std::optional<std::string> {
            ResourceMgr* live = self.Get();
            if (!live) return std::nullopt;
            try {
                const auto found = live->LoadTemplate(name, name, false);
                if (found) return found->description().dump();
            } catch (const std::logic_error&) {  // no bundle manager beside it
            }
            return std::nullopt;
        });
}

// Engine-layer sprite lookups by name (particles, template sprites, animation frames) see the
// game's atlases: a sprite the sprite list names comes out of its atlas, loaded on first use;
// any other name keeps the engine's placeholder.
void ProvideEngineSprites(ResourceMgr& resources) {
    platform::RenderSystem* render = platform::RenderSystem::Of(resources.engine());
    if (!render) return;
    platform::ObjectRef<ResourceMgr> self(&resources);
    render->SetSpriteResolver([self](const std::string& name) -> std::shared_ptr<const platform::Sprite> {
        ResourceMgr* live = self.Get();
        // Names outside the sprite list leave here, before GetSprite, which would log a
        // missing-sprite warning for each of them.
        if (!live || !SpriteMgr::Instance().GetSpriteAtlasName(name)) return nullptr;
        try {
            const auto sprite = live->GetSprite(name);
            return sprite ? sprite->sprite() : nullptr;
        } catch (const std::logic_error&) {  // no bundle manager beside it
            return nullptr;
        }
    });
}

}  // namespace

// The bundle manager may be absent at this point; Connect then looks for it again.
void ResourceMgr::Awake() {
    ProvideEngineTemplates(*this);
    ProvideEngineSprites(*this);
    bundles_ = GetComponent<AssetBundleManager>();
    if (auto* bundles = bundles_.Get()) bundles->SetResourceMgr(this);
    SpriteMgr::Instance().SetResourceMgr(this);
}

void ResourceMgr::OnDestroy() {
    // Another manager may have registered itself since, and its registration must survive the end
    // of this one.
    if (SpriteMgr::Instance().GetResourceMgr() == this) SpriteMgr::Instance().SetResourceMgr(nullptr);
}

// Links both directions: the bundle manager learns of this manager and the file system, and the
// file system learns of the bundle manager. The search is repeated here because Connect may run
// before Awake has found the component.
void ResourceMgr::Connect(std::shared_ptr<FileSystem> fs) {
    fs_ = std::move(fs);
    if (!bundles_) bundles_ = GetComponent<AssetBundleManager>();
    if (auto* bundles = bundles_.Get()) {
        bundles->SetResourceMgr(this);
        bundles->SetFileSystem(fs_);
    }
    if (fs_) fs_->SetAssetBundleManager(bundles_.Get());
}

// Throws instead of returning null, so callers can use the result directly. The two engine hooks
// above catch this type and fall back to an empty answer.
AssetBundleManager& ResourceMgr::RequireBundles() const {
    auto* bundles = bundles_.Get();
    if (!bundles) throw std::logic_error("the resource manager has no asset bundle manager beside it");
    return *bundles;
}

// ---- cache ------------------------------------------------------------------------------------

std::shared_ptr<AssetObject> ResourceMgr::Get(const std::string& assetName) {
    const std::string key = ResourcePath::ToLower(assetName);
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return nullptr;
    // A dead entry has to be removed, not just skipped: Add does not overwrite an existing key, so
    // it would block the freshly loaded object from the cache.
    if (!it->second.obj || it->second.obj->IsDestroyed()) {
        Remove(key);
        Log::LogError(fmt::format("[res] cached asset: [{0}] is null! it has been unloaded before!", key));
        return nullptr;
    }
    return it->second.obj;
}

void ResourceMgr::Add(const std::string& assetName, const std::shared_ptr<AssetObject>& value, bool dontrelease) {
    // Nulls and text assets are dropped silently, so a later Get for such a name finds nothing.
    if (!value || value->kind() == AssetKind::Text) return;
    const std::string key = ResourcePath::ToLower(assetName);
    // Sprites return from this branch and never enter m_cache, so neither Get nor CacheSize sees
    // them.
    if (const auto sprite = std::dynamic_pointer_cast<SpriteAsset>(value)) {
        SpriteMgr::Instance().CacheSprite(key, sprite, dontrelease);
        return;
    }
    // A load that finishes after another load of the same name keeps the first object.
    m_cache.try_emplace(key, CacheValue{value, dontrelease});
}

// Clears the name from both caches, since the caller need not know whether it belongs to a sprite.
void ResourceMgr::Remove(const std::string& assetName) {
    const std::string key = ResourcePath::ToLower(assetName);
    m_cache.erase(key);
    SpriteMgr::Instance().RemoveCachedSprites(key);
}

// With dispose false, entries marked dontRelease survive and the rest go; with dispose true the
// cache ends up empty. Templates that are not marked also have their bundle unloaded. For example,
// with a marked clip "a" and an unmarked template "b", ClearCache(false) unloads bundle "b" and
// keeps only "a".
void ResourceMgr::ClearCache(bool dispose) {
    std::unordered_map<std::string, CacheValue> kept;
    for (auto& [key, value] : m_cache) {
        if (value.dontRelease) {
            kept.emplace(key, value);
        } else if (value.obj && value.obj->kind() == AssetKind::Template && bundles_) {
            // Each object template lives in a bundle of its own name.
            bundles_->UnloadAssetBundle(key, false);
        }
    }
    m_cache.clear();
    SpriteMgr::Instance().ClearSprites(dispose);
    // The survivors were copied aside before the clear and go back only when this is not a full
    // disposal.
    if (!dispose) m_cache = std::move(kept);
}

// The cache goes first, because clearing it still asks the bundle manager to unload template
// bundles.
void ResourceMgr::Dispose() {
    ClearCache(true);
    if (auto* bundles = bundles_.Get()) bundles->Dispose();
}

platform::Routine ResourceMgr::AsyncUnloadUnusedAssets(std::function<void()> callback) {
    // Nothing holds assets but their owners' shared pointers; one frame stands for the platform's pass.
    co_await platform::NextFrame{};
    if (callback) callback();
}

// ---- files ------------------------------------------------------------------------------------

FileDecoder& ResourceMgr::Decoder() {
    // Built on first use and then kept. Without a file system at that moment Create is skipped,
    // and it is not tried again later, so Connect must come first.
    if (!decoder) {
        // Kept whatever Create reports: a key that failed stays failed for the process.
        decoder.emplace();
        if (fs_) decoder->Create(*fs_, PublicKeyName, AppConst::AES());
    }
    return *decoder;
}

std::optional<platform::Bytes> ResourceMgr::LoadDecrypted(const std::string& filename) {
    auto& fileDecoder = Decoder();
    // A file that was not found is still passed on, as nullopt, so the decoder settles the result
    // in that case too.
    return fileDecoder.Decode(filename, fs_ ? fs_->LoadBytes(filename) : std::nullopt);
}

std::optional<std::string> ResourceMgr::LoadText(const std::string& filename, bool crypted) {
    // Both conditions are needed: a name without the crypt extension is read plainly even when
    // crypted is true.
    if (crypted && ResourcePath::EndsWith(filename, AppConst::CryptDataExtension)) {
        const auto plain = LoadDecrypted(filename);
        return plain ? platform::asText(*plain) : std::string();
    }
    return fs_ ? fs_->LoadText(filename) : std::nullopt;
}

std::optional<platform::Bytes> ResourceMgr::LoadBytes(const std::string& filename, bool crypted) {
    if (crypted && ResourcePath::EndsWith(filename, AppConst::CryptDataExtension)) return LoadDecrypted(filename);
    return fs_ ? fs_->LoadBytes(filename) : std::nullopt;
}

// ---- assets -----------------------------------------------------------------------------------

std::shared_ptr<ObjectTemplate> ResourceMgr::LoadTemplate(const std::string& abName, const std::string& assetName,
                                                          bool dontrelease) {
    // The cast makes the result null when nothing was loaded or the object is of another kind; the
    // audio and animator loads below work the same way.
    return std::dynamic_pointer_cast<ObjectTemplate>(RequireBundles().LoadAsset(AssetKind::Template, abName, assetName, dontrelease));
}

std::shared_ptr<AudioClip> ResourceMgr::LoadAudioClip(const std::string& abName, const std::string& assetName, bool dontrelease) {
    return std::dynamic_pointer_cast<AudioClip>(RequireBundles().LoadAsset(AssetKind::AudioClip, abName, assetName, dontrelease));
}

std::shared_ptr<AnimatorController> ResourceMgr::LoadAnimatorController(const std::string& abName, const std::string& assetName,
                                                                        bool dontrelease) {
    return std::dynamic_pointer_cast<AnimatorController>(
        RequireBundles().LoadAsset(AssetKind::AnimatorController, abName, assetName, dontrelease));
}

// Loads all the sprites of a bundle at once. When the atlas already counts as loaded nothing
// happens, so a different dontrelease has no effect then.
void ResourceMgr::LoadSprites(const std::string& abName, bool dontrelease) {
    if (!SpriteMgr::Instance().HasAtlasSpriteLoaded(abName)) RequireBundles().LoadAssets(AssetKind::Sprite, abName, dontrelease);
}

// Once the atlas is loaded the sprite cache alone decides, and a name it lacks gives null without
// asking the bundle. Before that, just the one sprite is requested.
std::shared_ptr<SpriteAsset> ResourceMgr::LoadSprite(const std::string& abName, const std::string& spriteName) {
    auto& sprites = SpriteMgr::Instance();
    if (sprites.HasAtlasSpriteLoaded(abName)) return sprites.GetCachedSprite(spriteName);
    return std::dynamic_pointer_cast<SpriteAsset>(RequireBundles().LoadAsset(AssetKind::Sprite, abName, spriteName, false));
}

// Looks in the cache, and on a miss finds the atlas that holds the name and loads it whole. The
// second lookup is needed because LoadSprites returns nothing. A name in no atlas, or one still
// absent after the load, gives null and a warning.
std::shared_ptr<SpriteAsset> ResourceMgr::GetSprite(const std::string& name) {
    auto& sprites = SpriteMgr::Instance();
    if (!sprites.GetCachedSprite(name)) {
        if (const auto atlas = sprites.GetSpriteAtlasName(name)) LoadSprites(*atlas, false);
    }
    auto sprite = sprites.GetCachedSprite(name);
    if (!sprite) Log::LogWarning("[res] missing sprite : " + name);
    return sprite;
}

std::optional<std::string> ResourceMgr::GetSpriteAtlasName(const std::string& spriteName) const {
    return SpriteMgr::Instance().GetSpriteAtlasName(spriteName);
}

// Asks for a template; the variants below differ in the asset kind they pass. The callbacks are
// moved on, so the bundle manager's request is what carries them from here.
ResourceMgr::RequestPtr ResourceMgr::AsyncLoad(const std::string& abName, const std::string& assetName, bool dontrelease,
                                               std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback) {
    return RequireBundles().AsyncLoad(AssetKind::Template, abName, assetName, dontrelease, std::move(luaCallback),
                                      std::move(shapCallback));
}

ResourceMgr::RequestPtr ResourceMgr::AsyncLoadSprites(const std::string& abName, const std::string& assetName, bool dontrelease,
                                                      std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback) {
    return RequireBundles().AsyncLoad(AssetKind::Sprite, abName, assetName, dontrelease, std::move(luaCallback),
                                      std::move(shapCallback));
}

ResourceMgr::RequestPtr ResourceMgr::AsyncLoadAudioClip(const std::string& abName, const std::string& assetName,
                                                        bool dontrelease, std::shared_ptr<LoadResourceBack> luaCallback,
                                                        ShapCallback shapCallback) {
    return RequireBundles().AsyncLoad(AssetKind::AudioClip, abName, assetName, dontrelease, std::move(luaCallback),
                                      std::move(shapCallback));
}

ResourceMgr::RequestPtr ResourceMgr::AsyncLoadAssetBundle(const std::string& abName, std::shared_ptr<LoadResourceBack> luaCallback,
                                                          ShapCallback shapCallback) {
    return RequireBundles().AsyncLoad(AssetKind::Bundle, abName, "", false, std::move(luaCallback), std::move(shapCallback));
}

// The parameters are taken by value because a coroutine keeps copies of them in its frame;
// references could dangle by the time the body runs. It finishes once the request reports isDone,
// checked once a frame, or at once if there is no request.
platform::Routine ResourceMgr::CoAsyncLoad(std::string abName, std::string assetName, bool dontrelease,
                                           std::shared_ptr<LoadResourceBack> luaCallback, ShapCallback shapCallback) {
    const auto request = RequireBundles().AsyncLoad(abName, assetName, dontrelease, std::move(luaCallback), std::move(shapCallback));
    while (request && !request->isDone) co_await platform::NextFrame{};
}

void ResourceMgr::UnloadAssetBundle(const std::string& abName, bool force) { RequireBundles().UnloadAssetBundle(abName, force); }

bool ResourceMgr::HasAllAssetLoadDone() const { return RequireBundles().HasAllAssetLoadDone(); }
