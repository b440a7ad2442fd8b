#pragma once

#include "platform/render/Font.h"
#include "platform/render/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

// Stand-in art for sprites that have no image yet: an element kind gets the picture of what it is
// (ElementPictures); any other name its own colour and shape (taken from a stable hash of the
// name) with the name's initial drawn on top, so a screen made of placeholders stays readable and
// looks the same on every run. A name with a motion suffix is a frame of the name before it:
// its picture smaller (a pulse) or set aside (a shake).
class PlaceholderSprites {
public:
    enum class Shape { Square, Circle, Diamond };
    static constexpr const char* kPulse = "~pulse";
    static constexpr const char* kShake = "~shake";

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
    // The still picture of the name at that size.
    std::shared_ptr<Texture> picture(const std::string& name, int32_t size);
};

}  // namespace platform
