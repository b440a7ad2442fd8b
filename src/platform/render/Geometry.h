#pragma once

#include "platform/core/Vector.h"

#include <algorithm>
#include <cstdint>

namespace platform {

// Value types of drawing, next to the object model's vectors. World units grow right (x) and
// up (y); screen pixels have their origin at the bottom-left corner of the screen.

// Axis-aligned rectangle: (x, y) is the minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    bool overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour with components in 0..1, as the game's views pass them.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static Color fromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static uint8_t toByte(float v) {
        return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    friend Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform
