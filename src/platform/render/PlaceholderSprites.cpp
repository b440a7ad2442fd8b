/*
 * Paints a picture for a sprite name and caches the finished sprite under the full name. A request
 * first strips a motion suffix, then paints the still picture, and for a motion name places that
 * picture in a clear frame of the normal size. Colour and shape come from separate parts of one
 * hash of the name. The font for the initials is opened on first need and shared by all later
 * pictures.
 */
#include "platform/render/PlaceholderSprites.h"

#include "platform/render/ElementPictures.h"
#include "platform/render/RenderError.h"

#include <cctype>
#include <cmath>

namespace platform {

namespace {

Color fromHsv(float hueDegrees, float saturation, float value) {
    const float c = value * saturation;
    const float h = hueDegrees / 60.0f;
    // The second strongest channel, rising and falling across each 60 degree sector. Hue 90 gives
    // h = 1.5 and x = c / 2, so case 1 yields full green with half as much red.
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = value - c;
    float r = 0;
    float g = 0;
    float b = 0;
    switch (static_cast<int>(h) % 6) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

// Signed distance-like test of a pixel centre against the shape, in units of half the size:
// <= 1 is inside.
float shapeMetric(PlaceholderSprites::Shape shape, float u, float v) {
    switch (shape) {
        case PlaceholderSprites::Shape::Circle: return std::sqrt(u * u + v * v);
        case PlaceholderSprites::Shape::Diamond: return std::fabs(u) + std::fabs(v);
        case PlaceholderSprites::Shape::Square: break;
    }
    return std::max(std::fabs(u), std::fabs(v));
}

}  // namespace

PlaceholderSprites::PlaceholderSprites(int32_t pixelSize, float pixelsPerUnit)
    : pixelSize_(pixelSize), pixelsPerUnit_(pixelsPerUnit) {}

uint32_t PlaceholderSprites::hashName(const std::string& name) {
    uint32_t hash = 2166136261u;
    // Bytes are read as unsigned because a negative char would be sign-extended in the XOR and
    // change the hash between platforms.
    for (const unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

Color PlaceholderSprites::colorFor(const std::string& name) {
    const uint32_t hash = hashName(name);
    const float hue = static_cast<float>(hash % 360u);
    // Higher bits than the hue's vary the other two: saturation runs from 0.45 to 0.84 and value
    // from 0.70 to 0.94, which avoids grey and very dark fills.
    const float saturation = 0.45f + static_cast<float>((hash >> 12) % 40u) / 100.0f;
    const float value = 0.70f + static_cast<float>((hash >> 20) % 25u) / 100.0f;
    return fromHsv(hue, saturation, value);
}

PlaceholderSprites::Shape PlaceholderSprites::shapeFor(const std::string& name) {
    // The remainder is cast straight to the enum, so reordering Shape changes the look of existing
    // names, and a new shape needs a larger divisor.
    return static_cast<Shape>((hashName(name) >> 9) % 3u);
}

char PlaceholderSprites::initialFor(const std::string& name) {
    for (const unsigned char c : name) {
        if (std::isalnum(c)) {
            return static_cast<char>(std::toupper(c));
        }
    }
    return 0;
}

const Font* PlaceholderSprites::font() {
    if (!fontTried_) {
        // Set before the attempt, so a font that fails to open is not tried again for each
        // picture.
        fontTried_ = true;
        try {
            // Sized from the full picture, 38 for 64 pixels, so the initial keeps its size when a
            // pulse shrinks the shape around it.
            font_ = std::make_shared<Font>(Font::defaultPath(), pixelSize_ * 3 / 5);
        } catch (const RenderError&) {
            font_.reset();  // without the font the placeholders fall back to stripes
        }
    }
    return font_.get();
}

std::shared_ptr<Texture> PlaceholderSprites::picture(const std::string& name, int32_t size) {
    if (auto element = ElementPictures::Draw(name, size)) return element;
    auto texture = std::make_shared<Texture>("placeholder:" + name, size, size);
    const Color fill = colorFor(name);
    const Color edge{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, 1.0f};
    const Shape shape = shapeFor(name);
    const float half = static_cast<float>(size) / 2.0f;
    // Three pixels expressed in the metric's units: at size 64, half is 32 and the edge takes
    // metrics above about 0.906.
    const float edgeWidth = 3.0f / half;
    const char initial = initialFor(name);
    const Font* glyphs = initial ? font() : nullptr;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            // Samples the pixel centre and leaves a one pixel margin: at size 64, x = 0 gives
            // -1.016, outside, while x = 1 gives -0.98, inside.
            const float u = (x + 0.5f - half) / (half - 1.0f);
            const float v = (y + 0.5f - half) / (half - 1.0f);
            const float metric = shapeMetric(shape, u, v);
            if (metric > 1.0f) {
                continue;
            }
            // Diagonal bands six pixels wide, used when the font is unavailable and also when the
            // name has no letter or digit.
            const bool stripe = !glyphs && ((x + y) / 6) % 2 == 0;
            texture->setPixel(x, y, metric > 1.0f - edgeWidth || stripe ? edge : fill);
        }
    }
    if (glyphs) {
        const auto letter = glyphs->render(std::string(1, initial));
        if (letter) {
            texture->drawOver(*letter, (size - letter->width()) / 2, (size - letter->height()) / 2,
                              Color{});
        }
    }
    return texture;
}

std::shared_ptr<Texture> PlaceholderSprites::generate(const std::string& name) {
    for (const char* suffix : {kPulse, kShake}) {
        if (!name.ends_with(suffix)) continue;
        const std::string still = name.substr(0, name.size() - std::string(suffix).size());
        // Compares pointers rather than text, which works because suffix was copied from kPulse
        // itself.
        const bool pulse = suffix == kPulse;
        const int32_t size = pulse ? pixelSize_ * 4 / 5 : pixelSize_;
        auto frame = std::make_shared<Texture>("placeholder:" + name, pixelSize_, pixelSize_);
        frame->fill(Color{0.0f, 0.0f, 0.0f, 0.0f});
        const int32_t inset = (pixelSize_ - size) / 2;
        // With 64 pixels, a pulse is drawn at 51 with an inset of 6 on both axes; a shake stays at
        // 64 and moves 5 pixels along x.
        frame->drawOver(*picture(still, size), inset + (pulse ? 0 : pixelSize_ / 12), inset, Color{});
        return frame;
    }
    return picture(name, pixelSize_);
}

std::shared_ptr<const Sprite> PlaceholderSprites::get(const std::string& name) {
    auto& slot = cache_[name];
    // An empty slot also remains if generating throws, so the next request for that name tries
    // again.
    if (!slot) {
        slot = Sprite::wholeTexture(name, generate(name), pixelsPerUnit_);
    }
    return slot;
}

}  // namespace platform
