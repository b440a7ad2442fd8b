#include "platform/render/sdl/SdlHandles.h"
#include "platform/render/sdl/SdlTextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr int kTarget = 128;

struct Placed {
    SdlTextureAtlas::Area area;
    int seed = 0;
};

// A picture whose every pixel tells which picture and where it is.
std::vector<uint8_t> pictureOf(int width, int height, int seed) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x * 3 + seed), static_cast<uint8_t>(y * 5 + seed),
                                         static_cast<uint8_t>(seed * 7), 255});
    return pixels;
}

// The page's pixels of an area and one pixel around it, copied onto the target and read back.
std::vector<uint8_t> framedPixels(SDL_Renderer* renderer, SDL_Surface* target, const SdlTextureAtlas::Area& area) {
    const SDL_Rect& rect = area.part.rect;
    const SDL_Rect framed{rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2};
    const SDL_Rect at{0, 0, framed.w, framed.h};
    SDL_SetTextureBlendMode(area.part.texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, area.part.texture, &framed, &at);
    SDL_SetTextureBlendMode(area.part.texture, SDL_BLENDMODE_BLEND);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < framed.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(target->pixels) + y * target->pitch;
        pixels.insert(pixels.end(), row, row + framed.w * 4);
    }
    return pixels;
}

// The picture with its edge pixels copied one pixel outward, as a sample just outside it reads.
std::vector<uint8_t> framedPicture(int width, int height, int seed) {
    const std::vector<uint8_t> picture = pictureOf(width, height, seed);
    std::vector<uint8_t> framed;
    for (int y = -1; y <= height; ++y)
        for (int x = -1; x <= width; ++x) {
            const size_t at = (static_cast<size_t>(std::clamp(y, 0, height - 1)) * static_cast<size_t>(width) +
                               static_cast<size_t>(std::clamp(x, 0, width - 1))) * 4;
            framed.insert(framed.end(), picture.begin() + static_cast<std::ptrdiff_t>(at),
                          picture.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    return framed;
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    // The frames around two pictures may not meet either.
    const SDL_Rect fa{a.x - 1, a.y - 1, a.w + 2, a.h + 2};
    const SDL_Rect fb{b.x - 1, b.y - 1, b.w + 2, b.h + 2};
    return SDL_HasIntersection(&fa, &fb) == SDL_TRUE;
}

// Pictures come and go as texts do over a long game: the pages fill, a page of mostly released
// pictures is emptied (ending its areas) and refilled, and every area still held keeps its own
// pixels and frame, apart from every other.
TEST(SdlTextureAtlasTest, PicturesComeAndGoWithoutOverlapOrLosingTheirPixels) {
    const SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, kTarget, kTarget, 32, SDL_PIXELFORMAT_RGBA32));
    const RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
    ASSERT_TRUE(renderer);
    SdlTextureAtlas atlas(renderer.get());
    EXPECT_FALSE(atlas.place(3000, 10, pictureOf(1, 1, 0).data()));  // wider than a page

    std::vector<Placed> live;
    bool emptied = false;
    for (int seed = 0; seed < 3000; ++seed) {
        atlas.startFrame();
        const int width = 10 + seed * 37 % 110;
        const int height = 8 + seed * 11 % 40;
        const auto area = atlas.place(width, height, pictureOf(width, height, seed).data());
        ASSERT_TRUE(area) << "picture " << seed;
        live.push_back({*area, seed});
        // Most go again at once; every tenth stays.
        if (seed % 10 != 0) {
            atlas.release(live.back().area);
            live.pop_back();
        }
        std::erase_if(live, [&](const Placed& p) {
            if (atlas.holds(p.area)) return false;
            emptied = true;
            return true;
        });
    }
    EXPECT_TRUE(emptied);
    ASSERT_FALSE(live.empty());
    for (size_t i = 0; i < live.size(); ++i) {
        const SDL_Rect& rect = live[i].area.part.rect;
        for (size_t j = i + 1; j < live.size(); ++j) {
            if (live[i].area.part.texture == live[j].area.part.texture) {
                EXPECT_FALSE(overlap(rect, live[j].area.part.rect)) << live[i].seed << " and " << live[j].seed;
            }
        }
        EXPECT_EQ(framedPixels(renderer.get(), target.get(), live[i].area),
                  framedPicture(rect.w, rect.h, live[i].seed))
            << "picture " << live[i].seed;
    }
}

}  // namespace
}  // namespace platform
