#include <gtest/gtest.h>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/sdl/SdlRasterizer.h"
#include "platform/ui/UITestSupport.h"
#include "ui/motion/UVAnim.h"

#include <memory>

namespace {

using platform::Color;

// A 2 x 1 unit sprite, red on its left half and blue on its right, in the middle of the 400 x 300
// screen under a camera of 100 pixels a unit (it covers columns 100 to 300); its UVAnim scrolls
// the texture.
class UVAnimTest : public platform::UITest {
protected:
    UVAnimTest() {
        platform::GameObject* eye = platform::GameObject::Create("camera");
        eye->transform().SetPosition({0.0f, 0.0f, -10.0f});
        eye->AddComponent<platform::Camera>()->SetOrthographicSize(1.5f);
        auto texture = std::make_shared<platform::Texture>("halves", 4, 2);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x) texture->setPixel(x, y, x < 2 ? kRed : kBlue);
        strip = platform::GameObject::Create("strip");
        auto* sprite = strip->AddComponent<platform::SpriteRenderer>();
        sprite->SetSprite(platform::Sprite::wholeTexture("halves", std::move(texture), 2.0f));
        anim = strip->AddComponent<UVAnim>();
    }
    // The colour drawn at a pixel column of the sprite (0 its left edge), on its middle row.
    Color At(int32_t column) {
        const auto image = platform::SdlRasterizer::rasterize(render->renderer().lastFrame());
        return image->pixel(100 + column, 150);
    }

    static constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};
    platform::GameObject* strip = nullptr;
    UVAnim* anim = nullptr;
};

// The offset grows by the speed times the fixed step each frame, whatever the frame's own time,
// and the sprite shows its picture moved by it, wrapping round.
TEST_F(UVAnimTest, TheOffsetGrowsByTheFixedStepAndTheSpriteShowsItsPictureMoved) {
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(At(50), kRed);
    EXPECT_EQ(At(150), kBlue);
    anim->xspeed = 12.5f;  // a quarter of the picture per fixed step of 0.02 s
    engine.step(1.0f / 30.0f);
    engine.step(1.0f / 120.0f);
    EXPECT_NEAR(anim->offset().x, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->offset().y, 0.0f);
    EXPECT_EQ(At(50), kBlue) << "half a picture on, the right half shows on the left";
    EXPECT_EQ(At(150), kRed);
    engine.step(1.0f / 60.0f);  // three quarters: a quarter of blue, then red, then blue again
    EXPECT_EQ(At(25), kBlue);
    EXPECT_EQ(At(75), kRed);
    EXPECT_EQ(At(175), kBlue);
}

TEST_F(UVAnimTest, WithoutARendererNothingHappens) {
    platform::GameObject* bare = platform::GameObject::Create("bare");
    auto* lone = bare->AddComponent<UVAnim>();
    lone->xspeed = 1.0f;
    engine.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(lone->offset().x, 0.0f);
}

}  // namespace
