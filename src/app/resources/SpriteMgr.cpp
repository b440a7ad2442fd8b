/*
 * Turns the sprite list into an ordered table of atlases and a lookup from sprite to atlas, then
 * files loaded sprites under their atlas through that lookup. The list has to be read before
 * sprites are cached or fetched, since a sprite it does not name has no cache to go to. Callers
 * hand in sprites that are already loaded. Reading another list rebuilds both tables but leaves
 * the caches as they are, and sprites are released by whole atlas, not one by one.
 */
#include "app/resources/SpriteMgr.h"

#include "app/resources/ResourceMgr.h"
#include "app/resources/ResourcePath.h"
#include "app/root/Log.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Lines end with a line feed, a carriage return or both.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before reuse.
            line.clear();
            // Skips the line feed of a pair, which would otherwise add an empty line and put the
            // three-line records out of step.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void SpriteMgr::LoadAtlasSpritesMap(const std::string& filename) {
    // Cleared before the text is fetched, so a failed load leaves no atlas of an earlier list.
    m_atlas_map.clear();
    m_atlasOfSprite.clear();
    const auto text = resources_ ? resources_->LoadText(filename, true) : std::nullopt;
    if (!text) throw SpriteListError("sprite list not found: " + filename);
    ReadAtlasSpritesMap(*text);
}

// A record takes three lines: the first holds the atlas name, the second is not read, the third
// lists the sprites.
void SpriteMgr::ReadAtlasSpritesMap(const std::string& text) {
    m_atlas_map.clear();
    m_atlasOfSprite.clear();
    const auto lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); i += 3) {
        // Blank lines after the last record (an editor's trailing newlines) end the list.
        if (std::all_of(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end(),
                        [](const std::string& line) { return trim(line).empty(); }))
            return;
        const auto colon = lines[i].find(':');
        if (colon == std::string::npos) throw SpriteListError("sprite list line has no ':': " + lines[i]);
        // With four lines the second record starts at i = 3 and fails, since 5 >= 4.
        if (i + 2 >= lines.size()) throw SpriteListError("sprite list ends inside a record");
        const auto second = lines[i].find(':', colon + 1);
        // The name lies between the first two colons, or runs to the line's end if there is one
        // colon: "1: ui :x" has them at 1 and 6, so four characters from 2 are cut and trimmed to
        // "ui".
        const std::string atlas = trim(lines[i].substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1));
        if (IsAtlasSprite(atlas)) throw SpriteListError("sprite list names atlas twice: " + atlas);
        m_atlas_map.emplace_back(atlas, ResourcePath::Split(lines[i + 2], ';'));
        // Names are taken untrimmed; try_emplace does not overwrite the atlas an earlier record
        // gave.
        for (const std::string& sprite : m_atlas_map.back().second) m_atlasOfSprite.try_emplace(sprite, atlas);
    }
}

bool SpriteMgr::IsAtlasSprite(const std::string& atlas_sprite_name) const {
    return std::any_of(m_atlas_map.begin(), m_atlas_map.end(), [&](const auto& atlas) { return atlas.first == atlas_sprite_name; });
}

bool SpriteMgr::HasAtlasSpriteLoaded(const std::string& atlas_sprite_name) const {
    return IsAtlasSprite(atlas_sprite_name) && m_spriteCaches.count(atlas_sprite_name) > 0;
}

std::optional<std::string> SpriteMgr::GetSpriteAtlasName(const std::string& sprite_name) const {
    const auto found = m_atlasOfSprite.find(sprite_name);
    if (found == m_atlasOfSprite.end()) return std::nullopt;
    return found->second;
}

// The first sprite of an atlas creates its cache and fixes dontrelease for all of it; the flag of
// later calls is ignored. A name already cached keeps its old sprite.
void SpriteMgr::CacheSprite(const std::string& spriteName, const std::shared_ptr<SpriteAsset>& sprite, bool dontrelease) {
    const auto atlas = GetSpriteAtlasName(spriteName);
    if (!atlas || !sprite) {
        Log::LogError(fmt::format("[sprite] Can not cache sprite: {0} for reason: {1}", spriteName,
                                  sprite ? "atlas not found" : "sprite is null"));
        return;
    }
    auto it = m_spriteCaches.find(*atlas);
    if (it == m_spriteCaches.end()) {
        m_spriteCaches.emplace(*atlas, SpriteCache{dontrelease, {{spriteName, sprite}}});
    } else if (!it->second.cache.emplace(spriteName, sprite).second) {
        Log::LogError("[sprite] Same cache sprite name found: " + spriteName);
    }
}

// Null without a log entry means the sprite is listed but not cached; only an unlisted name is
// logged.
std::shared_ptr<SpriteAsset> SpriteMgr::GetCachedSprite(const std::string& spriteName) const {
    const auto atlas = GetSpriteAtlasName(spriteName);
    if (!atlas) {
        Log::LogError(fmt::format("[sprite] Can not found the atlas of sprite: {0}", spriteName));
        return nullptr;
    }
    const auto cache = m_spriteCaches.find(*atlas);
    if (cache == m_spriteCaches.end()) return nullptr;
    const auto sprite = cache->second.cache.find(spriteName);
    return sprite == cache->second.cache.end() ? nullptr : sprite->second;
}

std::shared_ptr<SpriteAsset> SpriteMgr::GetFirstAtlasSprite(const std::string& atlas_sprite_name) const {
    if (!HasAtlasSpriteLoaded(atlas_sprite_name)) return nullptr;
    // Only the first listed name is tried, so the result can be null while other sprites of the
    // atlas are cached.
    for (const auto& [atlas, names] : m_atlas_map)
        if (atlas == atlas_sprite_name) return names.empty() ? nullptr : GetCachedSprite(names.front());
    return nullptr;
}

// Drops the cache of the sprite's whole atlas, even one marked dontrelease. Sprites still held
// elsewhere live on through their shared pointers.
void SpriteMgr::RemoveCachedSprites(const std::string& spriteName) {
    if (const auto atlas = GetSpriteAtlasName(spriteName)) m_spriteCaches.erase(*atlas);
}

void SpriteMgr::ClearSprites(bool all) {
    if (all) {
        m_spriteCaches.clear();
        return;
    }
    std::erase_if(m_spriteCaches, [](const auto& entry) { return !entry.second.dontrelease; });
}
