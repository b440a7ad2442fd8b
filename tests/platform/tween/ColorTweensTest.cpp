/*
 * Checks that colour and alpha tweens drive an object through its colour interface, and that the
 * object's own address is enough to kill them. The tweens run on a local manager that the tests
 * advance by hand, so no real time passes.
 */
#include "TweenTestSupport.h"

#include "platform/tween/ColorTweens.h"

#include <gtest/gtest.h>

using namespace platform;
using tweentest::run;

namespace {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};

// A drawable whose colour interface is a second base, as a sprite's would be.
struct Painted {
    // Having a virtual function and a field, this first base pushes the colour interface to a
    // later address inside the sprite, so the two pointers differ.
    virtual ~Painted() = default;
    int drawOrder = 0;
};
struct FakeSprite final : Painted, ColorTarget<Rgba> {
    Rgba color;
    Rgba tweenColor() const override { return color; }
    void setTweenColor(const Rgba& c) override { color = c; }
};

TEST(ColorTweens, ColourAndAlphaReachTheirEnds) {
    TweenManager tweens;
    FakeSprite tinted;
    FakeSprite faded;
    faded.color = {0.2f, 0.4f, 0.6f, 1.0f};
    colorTo<Rgba>(tweens, tinted, {0.0f, 0.5f, 1.0f, 0.5f}, 0.5f);
    // Linear, so that half the time gives exactly half the alpha: 1.0 falls to 0.5 after 0.25 of
    // 0.5 seconds. The other channels must stay as they were.
    fadeTo<Rgba>(tweens, faded, 0.0f, 0.5f)->setEase(Ease::Linear);
    run(tweens, 0.25f);
    EXPECT_FLOAT_EQ(faded.color.a, 0.5f);
    EXPECT_FLOAT_EQ(faded.color.r, 0.2f);
    run(tweens, 0.25f);
    EXPECT_FLOAT_EQ(tinted.color.r, 0.0f);
    EXPECT_FLOAT_EQ(tinted.color.g, 0.5f);
    EXPECT_FLOAT_EQ(tinted.color.b, 1.0f);
    EXPECT_FLOAT_EQ(tinted.color.a, 0.5f);
    EXPECT_FLOAT_EQ(faded.color.a, 0.0f);
    EXPECT_FLOAT_EQ(faded.color.b, 0.6f);
}

TEST(ColorTweens, KilledThroughTheSpriteItself) {
    TweenManager tweens;
    FakeSprite sprite;
    fadeTo<Rgba>(tweens, sprite, 0.0f, 1.0f);
    colorTo<Rgba>(tweens, sprite, {0, 0, 0, 1}, 1.0f);
    // Both tweens must be found from the sprite's address, not that of its colour base. Passing
    // true completes them, so red goes from 1 to 0 although no time has run.
    EXPECT_EQ(tweens.killTarget(&sprite, true), 2);
    EXPECT_FLOAT_EQ(sprite.color.r, 0.0f);
}

}  // namespace
