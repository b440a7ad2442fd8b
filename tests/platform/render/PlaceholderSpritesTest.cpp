#include "platform/render/PlaceholderSprites.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PlaceholderSpritesTest, SameNameGivesTheSameImageAndOtherNamesDiffer) {
    PlaceholderSprites first;
    PlaceholderSprites second;
    const auto a = first.get("element_ice_cake2");
    const auto again = second.get("element_ice_cake2");
    const auto other = first.get("piece_red");
    ASSERT_TRUE(a && again && other);
    EXPECT_EQ(a->name(), "element_ice_cake2");
    EXPECT_EQ(a->texture()->bytes(), again->texture()->bytes());
    EXPECT_NE(a->texture()->bytes(), other->texture()->bytes());
    EXPECT_EQ(first.get("element_ice_cake2"), a);  // cached
    EXPECT_FLOAT_EQ(a->worldSize().x, 0.64f);
}

TEST(PlaceholderSpritesTest, ColourShapeAndInitialComeFromTheName) {
    // FNV-1a reference values keep the look stable across builds and platforms.
    EXPECT_EQ(PlaceholderSprites::hashName(""), 2166136261u);
    EXPECT_EQ(PlaceholderSprites::hashName("a"), 0xe40c292cu);
    EXPECT_EQ(PlaceholderSprites::initialFor("_button_ok"), 'B');
    EXPECT_EQ(PlaceholderSprites::initialFor("__"), 0);

    PlaceholderSprites sprites(32);
    const std::string name = "sign_dropwater";
    const auto texture = sprites.generate(name);
    const Color expected = PlaceholderSprites::colorFor(name);
    // Just inside the left edge at mid height the shape shows its fill colour, whatever the shape.
    const Color inside = texture->pixel(6, 16);
    EXPECT_NEAR(inside.r, expected.r, 0.01f);
    EXPECT_NEAR(inside.g, expected.g, 0.01f);
    EXPECT_NEAR(inside.b, expected.b, 0.01f);
    if (PlaceholderSprites::shapeFor(name) != PlaceholderSprites::Shape::Square) {
        EXPECT_EQ(texture->pixel(0, 0).a, 0.0f);  // corners stay transparent
    }
}

}  // namespace
}  // namespace platform
