#pragma once
// Lists sprite names in an atlas and caches the engine's placeholder picture under each name, as
// the game has them once that atlas is loaded: for town tests and benchmarks, which run without
// the atlas files.

#include "app/resources/AssetObjects.h"
#include "app/resources/SpriteMgr.h"
#include "platform/render/PlaceholderSprites.h"

#include <memory>
#include <string>
#include <vector>

inline void CachePlaceholderAtlas(const std::string& atlas, const std::vector<std::string>& names,
                                  platform::PlaceholderSprites& placeholders) {
    SpriteMgr::FreeInstance();
    std::string list = "atlas:" + atlas + "\n" + std::to_string(names.size()) + "\n";
    for (const auto& name : names) list += name + (&name == &names.back() ? "\n" : ";");
    SpriteMgr::Instance().ReadAtlasSpritesMap(list);
    for (const auto& name : names)
        SpriteMgr::Instance().CacheSprite(name, std::make_shared<SpriteAsset>(placeholders.get(name), nullptr), false);
}
