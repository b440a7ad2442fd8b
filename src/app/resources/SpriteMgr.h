#pragma once
// Which atlas holds which sprite (from the sprite list "sprites_map.txt"), and the loaded sprites,
// one cache per atlas. Sprite names compare exactly.

#include "app/resources/AssetObjects.h"
#include "app/root/Singleton.h"

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

class ResourceMgr;

// A sprite list that cannot be read: missing, a first line without ':', a repeated atlas name,
// or a record cut short.
class SpriteListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SpriteMgr : public Singleton<SpriteMgr> {
public:
    struct SpriteCache {
        bool dontrelease = false;
        std::map<std::string, std::shared_ptr<SpriteAsset>> cache;
    };

    // The resource manager the list is read through; the resource manager registers itself.
    void SetResourceMgr(ResourceMgr* resources) { resources_ = resources; }
    ResourceMgr* GetResourceMgr() const { return resources_; }

    // Throws SpriteListError; the records read before the fault stay.
    void LoadAtlasSpritesMap(const std::string& filename);
    // The same from the list's text.
    void ReadAtlasSpritesMap(const std::string& text);
    bool IsAtlasSprite(const std::string& atlas_sprite_name) const;
    bool HasAtlasSpriteLoaded(const std::string& atlas_sprite_name) const;
    std::optional<std::string> GetSpriteAtlasName(const std::string& sprite_name) const;
    void CacheSprite(const std::string& spriteName, const std::shared_ptr<SpriteAsset>& sprite, bool dontrelease);
    std::shared_ptr<SpriteAsset> GetCachedSprite(const std::string& spriteName) const;
    std::shared_ptr<SpriteAsset> GetFirstAtlasSprite(const std::string& atlas_sprite_name) const;
    void RemoveCachedSprites(const std::string& spriteName);
    void ClearSprites(bool all);

private:
    ResourceMgr* resources_ = nullptr;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_atlas_map;  // in file order
    std::unordered_map<std::string, std::string> m_atlasOfSprite;  // each sprite's first atlas in file order
    std::map<std::string, SpriteCache> m_spriteCaches;
};
