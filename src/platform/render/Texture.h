#pragma once

#include "platform/render/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

// An RGBA8 image held in memory (rows top to bottom). Back ends upload it on first use and
// key their copies by id(), so a texture can be drawn by several renderers; a back end keeps its
// copy while the texture lives (weak_from_this).
class Texture : public std::enable_shared_from_this<Texture> {
public:
    Texture(std::string name, int32_t width, int32_t height);

    // Loads a PNG (or any format SDL_image reads); throws RenderError on failure.
    static std::shared_ptr<Texture> loadFile(const std::string& path);
    // Copies an SDL surface of any pixel format.
    static std::shared_ptr<Texture> fromSurface(std::string name, SDL_Surface* surface);

    void savePng(const std::string& path) const;

    const std::string& name() const { return name_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    uint64_t id() const { return id_; }

    // Pixel access; throws std::out_of_range outside the image.
    Color pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, Color color);
    void fill(Color color);
    // Alpha-blends source (tinted) onto this image with its top-left corner at (left, top).
    void drawOver(const Texture& source, int32_t left, int32_t top, Color tint);

    const std::vector<uint8_t>& bytes() const { return pixels_; }
    std::vector<uint8_t>& bytes() { return pixels_; }

    // A texture whose pixels change after its first draw (a video frame) is marked so back ends
    // upload it again.
    void markChanged() { ++revision_; }
    uint64_t revision() const { return revision_; }

private:
    size_t offsetOf(int32_t x, int32_t y) const;

    std::string name_;
    int32_t width_;
    int32_t height_;
    uint64_t id_;
    uint64_t revision_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace platform
