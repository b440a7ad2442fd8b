#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <SDL.h>

namespace platform {

// Where a picture's pixels lie for a draw: a whole texture, or a part of an atlas page.
struct TexturePart {
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 0, 0};
    int textureWidth = 0;
    int textureHeight = 0;

    bool whole() const { return rect.w == textureWidth && rect.h == textureHeight; }
};

// Pictures packed into a few large textures (pages) of a graphics renderer, so that draws of
// different pictures share a texture and go down in one call: a graphics driver pays for every
// change of texture. Each picture is framed by a copy of its edge pixels, so a sample that
// rounding puts just outside reads what the picture's own texture would have clamped to.
class SdlTextureAtlas {
public:
    // Where a picture lies: a part of a page, valid while the page keeps its generation.
    struct Area {
        TexturePart part;
        size_t page = 0;
        uint64_t generation = 0;
    };

    explicit SdlTextureAtlas(SDL_Renderer* renderer);  // not owned
    ~SdlTextureAtlas();
    SdlTextureAtlas(const SdlTextureAtlas&) = delete;
    SdlTextureAtlas& operator=(const SdlTextureAtlas&) = delete;

    // Packs an RGBA picture (rows top to bottom) and uploads it; none when it does not fit. A
    // page that is full of released pictures may be emptied to make room (once a frame), which
    // ends its other areas: a caller draws what waits before it places or updates.
    std::optional<Area> place(int width, int height, const uint8_t* pixels);
    void update(const Area& area, const uint8_t* pixels);
    // Whether the area still holds its picture (its page was not emptied since).
    bool holds(const Area& area) const;
    void release(const Area& area);
    // Starts a frame: a page may be emptied again.
    void startFrame() { emptiedThisFrame_ = false; }

private:
    // The page's free space as a skyline: runs of columns with the height filled below them.
    struct Run {
        int x = 0;
        int y = 0;
        int width = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        uint64_t generation = 0;
        std::vector<Run> skyline;
        int64_t usedPixels = 0;
        int64_t livePixels = 0;
    };

    bool createPage();
    std::optional<SDL_Point> allocate(Page& page, int width, int height);
    void empty(Page& page);
    void upload(const Area& area, const uint8_t* pixels);

    SDL_Renderer* renderer_;
    int pageSize_ = 0;
    std::vector<Page> pages_;
    std::vector<uint8_t> framed_;  // a picture with its frame, kept for its capacity
    bool emptiedThisFrame_ = false;
};

}  // namespace platform
