/*
 * Checks the text and image decorations: an underline, a colour gradient, alpha in colour tags,
 * images set into text, an invisible click area and a ticking clock. Mesh effects are fed a
 * hand-made quad or asked for their built mesh, and the corners are compared by number; the
 * components that work over time are stepped with the engine and read through the label or
 * animator they change. Corner indices run from the top left clockwise, so 3 is the bottom left,
 * on which many of the checks depend.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITestSupport.h"
#include "ui/decorations/EmptySpriteImage.h"
#include "ui/decorations/Gradient_font.h"
#include "ui/decorations/ImageMixText.h"
#include "ui/decorations/RichTextAlphaAdapter.h"
#include "ui/decorations/TimeClock.h"
#include "ui/decorations/UnderlineText.h"

namespace {

using platform::GameObject;

// One flat quad over the box, corners top-left, top-right, bottom-right, bottom-left.
platform::UIMesh Quad(float left, float bottom, float right, float top) {
    platform::UIMesh mesh;
    platform::UIQuad quad;
    const platform::Vector2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) quad.corners[i].position = corners[i];
    mesh.quads().push_back(quad);
    return mesh;
}

class DecorationsTest : public platform::UITest {
protected:
    // Box comes with an Image. It is destroyed and a frame is stepped before the object is
    // returned, so the test can add its own graphic to an object without one.
    GameObject* Plain(const std::string& name) {
        GameObject* object = Box(name, 200.0f, 150.0f, 300.0f, 60.0f);
        platform::Object::Destroy(object->GetComponent<platform::Image>());
        engine.step(kDt);
        return object;
    }
};

TEST_F(DecorationsTest, UnderlineSitsBelowTheGlyphBox) {
    auto* label = Plain("underlined")->AddComponent<UnderlineText>();
    label->SetFontSize(40);
    platform::UIMesh mesh = Quad(-100.0f, -20.0f, 100.0f, 20.0f);
    label->DueTextString(mesh, {-150.0f, -30.0f, 300.0f, 60.0f});
    ASSERT_EQ(mesh.quads().size(), 2u);
    const auto& line = mesh.quads().back().corners;
    // The underline reaches 10 past the glyphs on both sides, from -100 to -110 and from 100 to
    // 110. It lies between -28 and -22, so it is 6 thick and starts 2 below the glyph bottom at
    // -20.
    EXPECT_FLOAT_EQ(line[3].position.x, -110.0f);
    EXPECT_FLOAT_EQ(line[1].position.x, 110.0f);
    EXPECT_FLOAT_EQ(line[3].position.y, -28.0f);
    EXPECT_FLOAT_EQ(line[0].position.y, -22.0f);
    // The same kind of box, but with its left edge at exactly 0, the one value that is treated as
    // no box.
    platform::UIMesh atZero = Quad(0.0f, -20.0f, 100.0f, 20.0f);
    label->DueTextString(atZero, {});
    EXPECT_EQ(atZero.quads().size(), 1u) << "a box starting exactly at 0 gets no underline";
    label->SetText("link");
    EXPECT_EQ(label->BuildMesh().quads().size(), 5u) << "four glyphs and the underline";
}

TEST_F(DecorationsTest, GradientRunsFromBottomToTopColour) {
    auto* gradient = Plain("gradient")->AddComponent<Gradient_font>();
    platform::UIMesh mesh = Quad(0.0f, 0.0f, 10.0f, 10.0f);
    // Moves the top right corner to half height, so one quad shows the bottom, the middle and the
    // top of the gradient.
    mesh.quads().front().corners[1].position.y = 5.0f;
    gradient->ModifyMesh(mesh);
    const auto& corners = mesh.quads().front().corners;
    // Half of 255 is 127.5, and the expected 127 shows that the blend is cut to a whole byte, not
    // rounded up.
    EXPECT_NEAR(corners[1].color.r * 255.0f, 127.0f, 1e-3f);
    EXPECT_NEAR(corners[0].color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(corners[3].color.r, 0.0f, 1e-6f);
    EXPECT_NEAR(corners[3].color.a, 1.0f, 1e-6f);
    // A mesh without height: no division by it, the bottom colour throughout.
    platform::UIMesh flat = Quad(0.0f, 3.0f, 10.0f, 3.0f);
    gradient->ModifyMesh(flat);
    EXPECT_EQ(flat.quads().front().corners[0].color.r, 0.0f);
}

TEST_F(DecorationsTest, ColourTagsFollowTheLabelsAlpha) {
    // The alpha is cut to a byte and written as two hex digits: 0.5 * 255 = 127.5 gives 7f, and
    // 0.05 * 255 = 12.75 gives 0c with its leading zero. Tags match in either case and keep their
    // spelling, while a six-digit colour has no alpha to replace and stays as it is.
    EXPECT_EQ(RichTextAlphaAdapter::WithAlpha("<color=#ff0000ff>a</color><COLOR=#00FF00FF>b</COLOR><color=#0000ff>c</color>", 0.5f),
              "<color=#ff00007f>a</color><COLOR=#00FF007f>b</COLOR><color=#0000ff>c</color>");
    EXPECT_EQ(RichTextAlphaAdapter::WithAlpha("<color=#ff0000ff>x", 0.05f), "<color=#ff00000c>x");
    EXPECT_EQ(RichTextAlphaAdapter::WithAlpha("<color=#ff0000ff", 1.0f), "<color=#ff0000ff") << "an unclosed tag";
    GameObject* object = Plain("faded");
    auto* label = object->AddComponent<platform::Text>();
    label->SetText("<color=#123456ff>gold</color>");
    // The label's alpha of 0 must turn the tag's ff into 00; the text is rewritten during the step
    // below, not when the colour is set.
    label->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    object->AddComponent<RichTextAlphaAdapter>();
    engine.step(kDt);
    EXPECT_EQ(label->text(), "<color=#12345600>gold</color>");
}

TEST_F(DecorationsTest, ImagesTakeThePlaceOfTheLastCharacters) {
    GameObject* object = Plain("mixed");
    for (int i = 0; i < 2; ++i) {
        GameObject* icon = GameObject::Create("icon" + std::to_string(i), object);
        platform::RectOf(*icon).SetSizeDelta({20.0f, 10.0f});
        icon->AddComponent<platform::Image>();
    }
    GameObject::Create("not an image", object);
    // The object sleeps while its children and text are prepared. On activation the label collects
    // the children that carry an Image, so the third child is left out and the list holds two.
    object->SetActive(false);
    auto* label = object->AddComponent<ImageMixText>();
    label->SetText("gold ##");
    label->SetFontSize(20);
    object->SetActive(true);
    ASSERT_EQ(label->spriteList.size(), 2u);
    const platform::UIMesh mesh = label->BuildMesh();
    const size_t n = mesh.quads().size();
    ASSERT_GE(n, 2u);
    // The last two quads belong to the ## characters. Their corners fall together on the bottom
    // left one, so the placeholders cover no area and only the icons show there.
    for (size_t k = n - 2; k < n; ++k) {
        const auto& q = mesh.quads()[k].corners;
        EXPECT_EQ(q[0].position, q[3].position);
        EXPECT_EQ(q[2].position, q[3].position);
    }
    const platform::Vector2 corner = label->Generated().quads[n - 1].corners[3].position;
    // The icon is 20 x 10 and placed by its centre, hence half its size, 10 and 5, is added to the
    // bottom left corner of the last character.
    EXPECT_EQ(label->spriteList[1]->anchoredPosition(), (platform::Vector2{corner.x + 10.0f, corner.y + 5.0f}));
}

TEST_F(DecorationsTest, EmptyImageDrawsNothingAndIsHitEverywhere) {
    GameObject* area = Box("area", 200.0f, 150.0f, 100.0f, 100.0f);
    platform::Object::Destroy(area->GetComponent<platform::Image>());
    engine.step(kDt);
    auto* empty = area->AddComponent<EmptySpriteImage>();
    EXPECT_EQ(empty->color().a, 0.0f);
    EXPECT_TRUE(empty->BuildMesh().quads().empty());
    Listen(area);
    // The point is 40 away from the box position on both axes, inside its half size of 50 but near
    // the corner, so the hit does not depend on anything drawn in the middle.
    Click(160.0f, 110.0f);
    EXPECT_NE(std::find(log.begin(), log.end(), "area:click"), log.end());
}

TEST_F(DecorationsTest, ClockTicksWithADigitCountdownAndEverySecondWithWords) {
    // Runs a fresh clock for the given frames and returns the animator states it passed through.
    // Ticks are seen as changes of the state name, which works because successive ticks play
    // different states.
    const auto ticks = [this](const std::string& start, auto&& change, int frames, float dt) {
        GameObject* object = GameObject::Create("clock");
        auto* animator = object->AddComponent<platform::Animator>();
        auto* text = GameObject::Create("countdown")->AddComponent<platform::Text>();
        text->SetText(start);
        // The clock must find its linkText when it wakes up, so the object is activated only after
        // the field is set.
        object->SetActive(false);
        auto* clock = object->AddComponent<TimeClock>();
        clock->linkText = text;
        object->SetActive(true);
        std::vector<std::string> states;
        std::string last = animator->currentStateName();
        for (int i = 0; i < frames; ++i) {
            // The text changes before the step, so a tick caused by it falls in the same frame.
            change(*text, i);
            engine.step(dt);
            if (animator->currentStateName() != last) states.push_back(last = animator->currentStateName());
        }
        clock->SetFinish();
        EXPECT_EQ(animator->currentStateName(), "ilde");
        return states;
    };
    // Digits: a tick at each change of the shown time, none in between.
    const auto digits = ticks("00:05", [](platform::Text& t, int i) { if (i % 10 == 9) t.SetText("00:0" + std::to_string(4 - i / 10)); }, 50, kDt);
    // The text changes in frames 9, 19, 29, 39 and 49, from 00:04 down to 00:00. That makes five
    // ticks, and the states start over at 1 after 4; the initial 00:05 does not tick.
    EXPECT_EQ(digits, (std::vector<std::string>{"1", "2", "3", "4", "1"}));
    // Words: once per second of unscaled time, whatever the time scale; the first frame ticks at once.
    engine.time().SetTimeScale(0.5f);
    const auto words = ticks("5 min", [](platform::Text&, int) {}, 25, 0.1f);
    // 25 frames of 0.1 s are 2.5 s unscaled: ticks at the first frame and after one and two
    // seconds. Scaled time would reach only 1.25 s and give two.
    EXPECT_EQ(words, (std::vector<std::string>{"1", "2", "3"}));
}

}  // namespace
