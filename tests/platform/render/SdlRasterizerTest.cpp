#include "platform/render/Renderer.h"
#include "platform/render/sdl/SdlHandles.h"
#include "platform/render/sdl/SdlRasterizer.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A picture whose every pixel differs, half transparent in places, so that a misplaced corner,
// a mirrored or shifted texture coordinate or a wrong tint shows.
std::shared_ptr<Texture> patterned(const std::string& name) {
    auto texture = std::make_shared<Texture>(name, 37, 23);
    for (int32_t y = 0; y < texture->height(); ++y)
        for (int32_t x = 0; x < texture->width(); ++x)
            texture->setPixel(x, y, Color::fromBytes(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11),
                                                     static_cast<uint8_t>((x * y) & 255),
                                                     static_cast<uint8_t>(128 + (x + y) % 128)));
    return texture;
}

// A frame with what a game frame holds: sprites turned, mirrored, tinted, scaled, tiled, added and
// wholly transparent from two atlases, a masked one, texts, textured and plain meshes, and a second
// camera over part of the screen.
RenderFrame mixedFrame(FontCache& fonts) {
    const auto atlas = patterned("atlas");
    const auto other = patterned("other");
    const auto glow = std::make_shared<Material>("glow", "Sprites/Additive");
    DrawList list;
    for (int i = 0; i < 60; ++i) {
        SpriteDraw draw;
        draw.sprite = std::make_shared<Sprite>("piece", i % 7 == 3 ? other : atlas,
                                               Rect{static_cast<float>(i % 9), static_cast<float>(i % 5), 20, 12},
                                               Vector2{0.3f, 0.6f}, 20.0f);
        draw.position = {static_cast<float>(i % 10) - 4.7f, static_cast<float>(i / 10) * 0.9f - 2.9f, 0.0f};
        draw.scale = {i % 4 == 1 ? -1.3f : 1.1f, i % 5 == 2 ? -0.8f : 0.9f};
        draw.rotation = i % 3 == 0 ? 0.0f : static_cast<float>(i * 37 % 360);
        draw.color = Color::fromBytes(static_cast<uint8_t>(i * 41), static_cast<uint8_t>(255 - i * 3),
                                      static_cast<uint8_t>(i * 13), static_cast<uint8_t>(120 + i * 2));
        if (i % 17 == 16 || i == 29) draw.color.a = 0.0f;  // wholly transparent, blended and added
        draw.flipX = i % 6 == 4;
        draw.flipY = i % 8 == 5;
        if (i % 11 == 7) draw.style.material = glow;
        if (i % 13 == 9) draw.style.mask = Rect{-2.0f, -1.0f, 3.3f, 2.1f};
        if (i == 20) {
            draw.drawMode = SpriteDrawMode::Tiled;
            draw.size = {2.5f, 1.4f};
        }
        list.submit(draw);
        if (i % 15 == 14) {
            TextDraw text;
            text.text = "Score " + std::to_string(i * 120);
            text.font = fonts.getDefault(18);
            text.position = draw.position;
            text.pixelsPerUnit = 30.0f;
            text.color = {1.0f, 0.9f, 0.2f, 0.8f};
            list.submit(text);
        }
        if (i % 20 == 10) {
            auto mesh = std::make_shared<MeshData>();
            mesh->vertices = {{{-1.0f, -1.0f}, {1, 0, 0, 0.5f}, {0.0f, 1.0f}},
                              {{1.5f, -0.8f}, {0, 1, 0, 0.7f}, {1.0f, 1.0f}},
                              {{0.2f, 1.3f}, {0, 0, 1, 0.9f}, {0.5f, 0.0f}}};
            mesh->indices = {0, 1, 2};
            MeshDraw meshDraw;
            meshDraw.texture = i == 10 ? atlas : nullptr;
            meshDraw.mesh = mesh;
            list.submit(meshDraw);
        }
    }
    CameraView world;
    world.screenSize = {kWidth, kHeight};
    world.orthographicSize = 3.0f;
    CameraView inset = world;
    inset.depth = 1.0f;
    inset.viewport = {0.6f, 0.55f, 0.35f, 0.4f};
    inset.orthographicSize = 1.5f;
    inset.background.reset();
    RenderFrame frame;
    list.takeSorted(frame, {world, inset}, {kWidth, kHeight});
    return frame;
}

std::vector<uint32_t> drawn(SDL_Renderer* renderer, const RenderFrame& frame, SdlRasterizer::Submission submission) {
    SdlRasterizer rasterizer(renderer, submission);
    rasterizer.draw(frame);
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), kWidth * 4), 0);
    return pixels;
}

// Draws the frame both ways on a graphics renderer without a display (SDL's offscreen video
// driver) and ends the process: 0 when the pixels are the same, 1 when not, 0 with a note when
// there is no graphics renderer to compare on.
[[noreturn]] void compareBatchedWithSingle() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no offscreen video: %s\n", SDL_GetError());
        std::_Exit(0);
    }
    const WindowPtr window(SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN));
    const RendererPtr renderer(window ? SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED) : nullptr);
    if (!renderer) {
        std::fprintf(stderr, "no graphics renderer: %s\n", SDL_GetError());
        std::_Exit(0);
    }
    FontCache fonts;
    const RenderFrame frame = mixedFrame(fonts);
    const auto single = drawn(renderer.get(), frame, SdlRasterizer::Submission::Single);
    const auto batched = drawn(renderer.get(), frame, SdlRasterizer::Submission::Batched);
    size_t differing = 0;
    for (size_t i = 0; i < single.size(); ++i) differing += single[i] != batched[i];
    // The comparison is not of two empty screens: a good part of the screen is drawn over.
    const uint32_t background = single[0];
    const auto covered = static_cast<size_t>(std::count_if(single.begin(), single.end(), [&](uint32_t p) { return p != background; }));
    std::fprintf(stderr, "%zu pixels differ; %zu drawn over\n", differing, covered);
    std::_Exit(differing == 0 && covered > single.size() / 4 ? 0 : 1);
}

// In a child process, which takes the graphics driver's memory with it when it ends.
TEST(SdlRasterizerTest, BatchedDrawsPutDownThePixelsThatOneCopyADrawPutsDown) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(compareBatchedWithSingle(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
