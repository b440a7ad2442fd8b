#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/SdlRasterizer.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

void expectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 0.01f);
    EXPECT_NEAR(actual.g, expected.g, 0.01f);
    EXPECT_NEAR(actual.b, expected.b, 0.01f);
}

TEST(ScreenshotTest, HeadlessFrameIsWrittenAsPngOfTheScreenSize) {
    testing::TempDir dir;
    Renderer renderer(std::make_unique<HeadlessRenderBackend>(64, 32));
    const Color background{0.0f, 0.0f, 0.0f, 1.0f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};

    renderer.beginFrame();
    CameraView camera;
    camera.orthographicSize = 1.6f;  // 10 pixels per unit on a 32-pixel-high screen
    camera.background = background;
    renderer.addCamera(camera);
    // Submitted first but ordered above: the blue square covers the right half of the red one.
    SpriteDraw top;
    top.sprite = testing::solidSprite("blue", 100, 100, blue);
    top.position = {-0.5f, 0.5f, 0.0f};
    top.sorting.orderInLayer = 1;
    renderer.draw(top);
    SpriteDraw under;
    under.sprite = testing::solidSprite("red", 100, 100, red);
    under.position = {-1.0f, 0.5f, 0.0f};
    renderer.draw(under);
    SpriteDraw tinted;
    tinted.sprite = testing::solidSprite("white", 100, 100, Color{});
    tinted.position = {2.0f, -1.0f, 0.0f};
    tinted.color = {0.0f, 1.0f, 0.0f, 1.0f};
    renderer.draw(tinted);
    renderer.endFrame();

    const auto file = dir.path() / "frame.png";
    renderer.saveScreenshot(file.string());
    const auto image = Texture::loadFile(file.string());
    EXPECT_EQ(image->width(), 64);
    EXPECT_EQ(image->height(), 32);
    // World (x, y) lands on pixel column (x + 3.2) * 10 and row 32 - (y + 1.6) * 10.
    expectColor(image->pixel(20, 11), red);
    expectColor(image->pixel(26, 11), blue);
    expectColor(image->pixel(52, 26), {0.0f, 1.0f, 0.0f, 1.0f});
    expectColor(image->pixel(2, 2), background);
}

TEST(ScreenshotTest, TextIsRecordedWithItsWorldRectAndDrawn) {
    Renderer renderer(std::make_unique<HeadlessRenderBackend>(200, 100));
    renderer.beginFrame();
    CameraView camera;
    camera.orthographicSize = 0.5f;  // 100 pixels per unit
    camera.background = Color{0.0f, 0.0f, 0.0f, 1.0f};
    renderer.addCamera(camera);
    TextDraw text;
    text.text = "Level 12";
    text.font = renderer.fonts().getDefault(40);
    renderer.draw(text);
    const RenderFrame& frame = renderer.endFrame();

    ASSERT_EQ(frame.commands.size(), 1u);
    const DrawCommand& command = frame.commands[0];
    EXPECT_EQ(command.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(command.name, "Level 12");
    const Vector2 pixels = text.font->measure(text.text);
    EXPECT_FLOAT_EQ(command.worldRect.width, pixels.x / 100.0f);
    EXPECT_FLOAT_EQ(command.worldRect.x, -pixels.x / 200.0f);

    const auto image = SdlRasterizer::rasterize(frame);
    int32_t lit = 0;
    for (int32_t y = 0; y < image->height(); ++y) {
        for (int32_t x = 0; x < image->width(); ++x) {
            lit += image->pixel(x, y).r > 0.5f ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 50);
}

// The game's font has no CJK glyphs: such characters come from the fallback font, so two of
// them are two different pictures (without it both are the same missing-glyph box), on one line
// with the Latin text around them.
TEST(ScreenshotTest, CharactersTheFontLacksAreDrawnInTheFallbackFont) {
    FontCache fonts;
    const auto font = fonts.getDefault(32);
    EXPECT_GT(font->advance(0x5F20), 0) << "U+5F20 from the fallback font";
    const auto zhang = font->render("张");  // U+5F20
    const auto san = font->render("三");    // U+4E09
    ASSERT_TRUE(zhang && san);
    bool differ = zhang->width() != san->width();
    for (int32_t y = 0; !differ && y < zhang->height(); ++y)
        for (int32_t x = 0; !differ && x < zhang->width(); ++x) differ = zhang->pixel(x, y).a != san->pixel(x, y).a;
    EXPECT_TRUE(differ);
    const float mixed = font->measure("ab张cd").x;
    EXPECT_FLOAT_EQ(mixed, font->measure("ab").x + font->measure("张").x + font->measure("cd").x);
    EXPECT_EQ(font->measure("ab张cd").y, font->measure("ab").y) << "one line";
}

}  // namespace
}  // namespace platform
