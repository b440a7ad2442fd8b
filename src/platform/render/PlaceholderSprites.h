#pragma once

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

// Stand-in art for sprites that have no image yet: each name gets its own colour and shape
// (taken from a stable hash of the name) with the name's initial drawn on top, so a screen
// made of placeholders stays readable and looks the same on every run.
class PlaceholderSprites {
public:
    enum class Shape { Square, Circle, Diamond };

    explicit PlaceholderSprites(int32_t pixelSize = 64, float pixelsPerUnit = 100.0f);

    // The cached placeholder for the name.
    std::shared_ptr<const Sprite> get(const std::string& name);

    // 32-bit FNV-1a: stable across runs and platforms, unlike std::hash.
    static uint32_t hashName(const std::string& name);
    static Color colorFor(const std::string& name);
    static Shape shapeFor(const std::string& name);
    // Upper-case first letter or digit of the name; 0 when there is none.
    static char initialFor(const std::string& name);

    std::shared_ptr<Texture> generate(const std::string& name);

private:
    int32_t pixelSize_;
    float pixelsPerUnit_;
    std::shared_ptr<Font> font_;
    bool fontTried_ = false;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> cache_;

    const Font* font();
};

}  // namespace platform
