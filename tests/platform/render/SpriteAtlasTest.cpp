/*
 * Checks how a sprite atlas is loaded from a JSON description and the PNG it names, by writing
 * both into a temporary folder and reading them through SpriteAtlas::loadFile. One test follows
 * good data through to names, bounds and pixels; the other feeds in descriptions that have to end
 * in a RenderError.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/render/RenderError.h"
#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace platform {
namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is on disk before
    // loadFile reads it. Opening also empties an existing file, which lets the loop below reuse
    // bad.json.
    std::ofstream(path) << text;
}

TEST(SpriteAtlasTest, LoadsNamedRectsWithPivotAndPixelsPerUnit) {
    testing::TempDir dir;
    Texture sheet("sheet", 64, 32);
    sheet.fill({0.0f, 0.0f, 1.0f, 1.0f});
    // One red pixel inside piece_red's rect (x 32 to 63, y 0 to 15) on a blue sheet shows a
    // flipped or shifted picture.
    sheet.setPixel(40, 8, {1.0f, 0.0f, 0.0f, 1.0f});
    sheet.savePng((dir.path() / "sheet.png").string());
    writeFile(dir.path() / "pieces.json", R"({"texture": "sheet.png", "pixelsPerUnit": 32,
        "sprites": [ {"name": "piece_blue", "rect": [0, 0, 32, 32]},
                     {"name": "piece_red", "rect": [32, 0, 32, 16], "pivot": [0, 1], "pixelsPerUnit": 16} ]})");

    const auto atlas = SpriteAtlas::loadFile((dir.path() / "pieces.json").string());
    EXPECT_EQ(atlas->name(), "pieces");
    EXPECT_EQ(atlas->spriteNames(), (std::vector<std::string>{"piece_blue", "piece_red"}));
    const auto red = atlas->find("piece_red");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->textureRect(), (Rect{32, 0, 32, 16}));
    // 32 x 16 pixels at the sprite's own 16 per unit are 2 x 1 units. Pivot (0, 1) is the top left
    // corner, so the area runs right from x = 0 and down from y = 0 to -1.
    EXPECT_EQ(red->localBounds(), (Rect{0.0f, -1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(atlas->find("piece_blue")->worldSize(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(red->texture()->pixel(40, 8), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(atlas->find("piece_green"), nullptr);
}

TEST(SpriteAtlasTest, RefusesTexturesOutsideItsFolderAndBadRects) {
    testing::TempDir dir;
    Texture sheet("sheet", 8, 8);
    sheet.savePng((dir.path() / "sheet.png").string());
    std::filesystem::create_directories(dir.path() / "atlases");
    for (const std::string& texture : std::vector<std::string>{"../sheet.png", (dir.path() / "sheet.png").string(), ""}) {
        writeFile(dir.path() / "atlases" / "bad.json", R"({"texture": ")" + texture + R"(", "sprites": []})");
        EXPECT_THROW(SpriteAtlas::loadFile((dir.path() / "atlases" / "bad.json").string()), RenderError) << texture;
    }
    // A rect starting at 4 and 8 long ends at 12, past the 8-pixel sheet.
    writeFile(dir.path() / "big.json", R"({"texture": "sheet.png", "sprites": [{"name": "x", "rect": [4, 4, 8, 8]}]})");
    EXPECT_THROW(SpriteAtlas::loadFile((dir.path() / "big.json").string()), RenderError);
    // Here the rect fits and the sprite's name is left out.
    writeFile(dir.path() / "broken.json", R"({"texture": "sheet.png", "sprites": [{"rect": [0, 0, 1, 1]}]})");
    EXPECT_THROW(SpriteAtlas::loadFile((dir.path() / "broken.json").string()), RenderError);
}

}  // namespace
}  // namespace platform
