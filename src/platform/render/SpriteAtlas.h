#pragma once

#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// One texture cut into named sprites. Atlas files are JSON of our own:
//   { "texture": "pieces.png", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "piece_red", "rect": [x, y, w, h], "pivot": [0.5, 0.5] }, ... ] }
// "rect" is in texture pixels from the top-left; "pivot" and a per-sprite "pixelsPerUnit" are
// optional. The texture path is relative to the atlas file and may not leave its folder.
class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture);

    static std::shared_ptr<SpriteAtlas> loadFile(const std::string& path);

    const std::shared_ptr<Sprite>& add(const std::string& spriteName, Rect textureRect,
                                       Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<const Sprite> find(const std::string& spriteName) const;
    // Sprite names in the order they were added.
    const std::vector<std::string>& spriteNames() const { return order_; }

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::vector<std::string> order_;
};

}  // namespace platform
