/*
 * Builds a set of named sprites that share one texture, either from a JSON file or by adding them
 * in code. Loading resolves the image path against the atlas's folder, loads the texture, then
 * passes each entry through the same add() that callers use. The map serves lookups by name while
 * a separate list remembers the order of first insertion, so add() has to keep the two in step.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/RenderError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace platform {

namespace {

// The texture named by an atlas file must stay in the atlas's folder.
std::filesystem::path resolveTexturePath(const std::filesystem::path& atlasPath, const std::string& relative) {
    const std::filesystem::path texture(relative);
    // A root name is tested separately because on Windows a path such as "C:x.png" is not
    // absolute, yet joining it could drop the atlas's folder.
    if (relative.empty() || texture.is_absolute() || texture.has_root_name()) {
        throw RenderError("atlas '" + atlasPath.string() + "' names a texture outside its folder: " + relative);
    }
    // Any ".." part is refused, even in "a/../b.png", which would end up back inside the folder.
    for (const auto& part : texture) {
        if (part == "..") {
            throw RenderError("atlas '" + atlasPath.string() + "' names a texture outside its folder: " + relative);
        }
    }
    return atlasPath.parent_path() / texture;
}

// A null value, which loadFile passes for a missing key, selects the fallback; an array shorter
// than two throws a JSON exception.
Vector2 readVec2(const nlohmann::json& value, Vector2 fallback) {
    if (value.is_null()) {
        return fallback;
    }
    return {value.at(0).get<float>(), value.at(1).get<float>()};
}

}  // namespace

SpriteAtlas::SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture)
    : name_(std::move(name)), texture_(std::move(texture)) {
    if (!texture_) {
        throw RenderError("atlas '" + name_ + "' has no texture");
    }
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw RenderError("cannot open atlas '" + path + "'");
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
        const std::filesystem::path atlasPath(path);
        auto texture = Texture::loadFile(resolveTexturePath(atlasPath, doc.at("texture").get<std::string>()).string());
        auto atlas = std::make_shared<SpriteAtlas>(atlasPath.stem().string(), std::move(texture));
        // The file-wide value is the default for entries without their own: with 50 here, a sprite
        // that gives no "pixelsPerUnit" gets 50, not 100.
        const float atlasPixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
        for (const auto& entry : doc.at("sprites")) {
            const auto& rect = entry.at("rect");
            atlas->add(entry.at("name").get<std::string>(),
                       Rect{rect.at(0).get<float>(), rect.at(1).get<float>(), rect.at(2).get<float>(),
                            rect.at(3).get<float>()},
                       readVec2(entry.value("pivot", nlohmann::json()), {0.5f, 0.5f}),
                       entry.value("pixelsPerUnit", atlasPixelsPerUnit));
        }
        return atlas;
    } catch (const nlohmann::json::exception& e) {
        // JSON syntax errors, missing keys and wrong value types all arrive here, and the partly
        // filled atlas is dropped.
        throw RenderError("atlas '" + path + "' is malformed: " + e.what());
    }
}

const std::shared_ptr<Sprite>& SpriteAtlas::add(const std::string& spriteName, Rect textureRect, Vector2 pivot,
                                                float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>(spriteName, texture_, textureRect, pivot, pixelsPerUnit);
    // A repeated name replaces the sprite but keeps its first place in order_; holders of the
    // earlier sprite keep that object.
    auto [it, inserted] = sprites_.insert_or_assign(spriteName, std::move(sprite));
    if (inserted) {
        order_.push_back(spriteName);
    }
    return it->second;
}

std::shared_ptr<const Sprite> SpriteAtlas::find(const std::string& spriteName) const {
    const auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

}  // namespace platform
