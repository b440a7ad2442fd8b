/*
 * Holds an image as tightly packed RGBA bytes and moves it between files, SDL surfaces and
 * per-pixel edits. Loading goes through fromSurface(), which converts any input to the one layout
 * that the other methods assume. Pixel reads and writes go through offsetOf(), which does the
 * bounds check. The drawing methods leave revision_ alone, so code that edits a texture after its
 * first draw must call markChanged() itself.
 */
#include "platform/render/Texture.h"

#include "platform/render/RenderError.h"
#include "platform/render/sdl/SdlHandles.h"

#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

// The atomic increment gives textures made on different threads distinct ids; the first id is 1,
// so 0 is not handed out.
uint64_t nextTextureId() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

}  // namespace

Texture::Texture(std::string name, int32_t width, int32_t height)
    : name_(std::move(name)),
      width_(width),
      height_(height),
      id_(nextTextureId()),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {
    if (width <= 0 || height <= 0) {
        throw RenderError("texture '" + name_ + "' has an empty size");
    }
}

std::shared_ptr<Texture> Texture::loadFile(const std::string& path) {
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        throw RenderError("cannot load image '" + path + "': " + IMG_GetError());
    }
    return fromSurface(path, surface.get());
}

// The surface is only read and stays with the caller; the pixels come from a converted copy.
std::shared_ptr<Texture> Texture::fromSurface(std::string name, SDL_Surface* surface) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        throw RenderError("cannot convert image '" + name + "': " + SDL_GetError());
    }
    auto texture = std::make_shared<Texture>(std::move(name), rgba->w, rgba->h);
    SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    for (int32_t row = 0; row < rgba->h; ++row) {
        // Rows are copied one at a time because SDL may pad them: pitch can exceed width * 4,
        // while pixels_ has no gaps.
        std::memcpy(texture->pixels_.data() + row * rowBytes, source + row * rgba->pitch, rowBytes);
    }
    SDL_UnlockSurface(rgba.get());
    return texture;
}

void Texture::savePng(const std::string& path) const {
    // The surface borrows pixels_ instead of copying it, so it must not outlive this call; the
    // const_cast is there because SDL takes a non-const pointer.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels_.data()), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw RenderError("cannot wrap texture '" + name_ + "': " + SDL_GetError());
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw RenderError("cannot write '" + path + "': " + IMG_GetError());
    }
}

size_t Texture::offsetOf(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside '" + name_ + "'");
    }
    // In a texture 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
}

Color Texture::pixel(int32_t x, int32_t y) const {
    const uint8_t* p = &pixels_[offsetOf(x, y)];
    return Color::fromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::setPixel(int32_t x, int32_t y, Color color) {
    uint8_t* p = &pixels_[offsetOf(x, y)];
    p[0] = Color::toByte(color.r);
    p[1] = Color::toByte(color.g);
    p[2] = Color::toByte(color.b);
    p[3] = Color::toByte(color.a);
}

void Texture::fill(Color color) {
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            setPixel(x, y, color);
        }
    }
}

void Texture::drawOver(const Texture& source, int32_t left, int32_t top, Color tint) {
    for (int32_t sy = 0; sy < source.height(); ++sy) {
        for (int32_t sx = 0; sx < source.width(); ++sx) {
            const int32_t x = left + sx;
            const int32_t y = top + sy;
            // Parts of the source beyond this image are clipped, so left and top may be negative;
            // without the test pixel() would throw.
            if (x < 0 || y < 0 || x >= width_ || y >= height_) {
                continue;
            }
            const Color over = source.pixel(sx, sy) * tint;
            const Color under = pixel(x, y);
            const float alpha = over.a + under.a * (1.0f - over.a);
            // Both pixels are fully transparent here; skipping them avoids dividing by zero in
            // mix.
            if (alpha <= 0.0f) {
                continue;
            }
            // Colours are stored without alpha multiplied in, so each is weighted by its alpha and
            // the sum divided by the result. Red at alpha 0.5 over black at 0.5 gives alpha 0.75
            // and red 0.5 / 0.75, about 0.67.
            const auto mix = [&](float o, float u) { return (o * over.a + u * under.a * (1.0f - over.a)) / alpha; };
            setPixel(x, y, {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), alpha});
        }
    }
}

}  // namespace platform
