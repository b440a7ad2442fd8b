/*
 * Checks a rectangle's offsets and world corners against values worked out by hand, then the
 * greyscale effect through pixels read back from a saved screenshot. Offsets are tested at a point
 * anchor and on a stretched child, corners also under rotation and scale. The last test reaches
 * the same features from a Lua script, where failed asserts stand in for the C++ expectations.
 */
#include "UITestSupport.h"

#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/GreyscaleEffect.h"
#include "platform/ui/UIBindings.h"

#include <filesystem>

namespace platform {
namespace {

class RectCornersAndGreyscaleTest : public UITest {
protected:
    // Compares x and y and ignores z; the tolerance absorbs the rounding of rotated and summed
    // coordinates.
    static void ExpectNear(Vector3 actual, Vector2 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    }
};

// Moving one corner by its offset leaves the opposite corner where it was, for any pivot.
TEST_F(RectCornersAndGreyscaleTest, OffsetsMoveOneCornerAndKeepTheOther) {
    struct Case {
        Vector2 pivot;
    };
    // Centre, top-left and an uneven pivot: the last catches a mix-up of x and y or of pivot and 1
    // - pivot, which the centre would hide.
    for (const Case c : {Case{{0.5f, 0.5f}}, Case{{0.0f, 1.0f}}, Case{{0.25f, 0.75f}}}) {
        RectTransform& rect = RectOf(*Box("r", 100, 100, 40, 20));
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition({10.0f, 20.0f});
        // The lower corner is the anchored position less size times pivot: for pivot (0.25, 0.75)
        // that is (10 - 10, 20 - 15) = (0, 5), and the upper corner is (40, 25).
        const Vector2 min = rect.offsetMin();
        const Vector2 max = rect.offsetMax();
        EXPECT_FLOAT_EQ(max.x - min.x, 40.0f);
        EXPECT_FLOAT_EQ(max.y - min.y, 20.0f);
        EXPECT_FLOAT_EQ(min.x, 10.0f - 40.0f * c.pivot.x);
        // Moves the left edge out by 5 and the bottom edge up by 4, so 40 x 20 becomes 45 x 16. To
        // keep the upper corner still, the anchored position must change as well: with pivot x
        // 0.25 it goes from 10 to -5 + 45 x 0.25 = 6.25.
        rect.SetOffsetMin({min.x - 5.0f, min.y + 4.0f});
        EXPECT_FLOAT_EQ(rect.offsetMax().x, max.x);
        EXPECT_FLOAT_EQ(rect.offsetMax().y, max.y);
        EXPECT_FLOAT_EQ(rect.sizeDelta().x, 45.0f);
        EXPECT_FLOAT_EQ(rect.sizeDelta().y, 16.0f);
        rect.SetOffsetMax({max.x + 15.0f, max.y});
        EXPECT_FLOAT_EQ(rect.offsetMin().x, min.x - 5.0f);
        EXPECT_FLOAT_EQ(rect.sizeDelta().x, 60.0f);
        Object::Destroy(rect.gameObject());
    }
}

// A stretched rectangle: its offsets are the distances of its edges from the anchor corners.
TEST_F(RectCornersAndGreyscaleTest, OffsetsOfAStretchedRectangleInsetItsEdges) {
    GameObject* parent = Box("parent", 200, 150, 200, 100);
    RectTransform& child = RectOf(*GameObject::Create("child", parent));
    child.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    child.SetSizeDelta({0.0f, 0.0f});
    child.SetOffsetMin({10.0f, 5.0f});
    // Negative values pull the upper corner inwards, which leaves 200 - 10 - 20 = 170 by 100 - 5 -
    // 15 = 80.
    child.SetOffsetMax({-20.0f, -15.0f});
    EXPECT_FLOAT_EQ(child.size().x, 170.0f);
    EXPECT_FLOAT_EQ(child.size().y, 80.0f);
    const auto corners = child.GetWorldCorners();
    ExpectNear(corners[0], {100.0f + 10.0f, 100.0f + 5.0f});
    ExpectNear(corners[2], {300.0f - 20.0f, 200.0f - 15.0f});
}

TEST_F(RectCornersAndGreyscaleTest, WorldCornersFollowRotationAndScale) {
    GameObject* box = Box("box", 200, 150, 40, 20);
    box->transform().SetLocalRotation(90.0f);
    box->transform().SetLocalScale({2.0f, 1.0f, 1.0f});
    const auto corners = box->GetComponent<RectTransform>()->GetWorldCorners();
    // Bottom-left (-20, -10) scaled to (-40, -10) and turned a quarter anticlockwise.
    ExpectNear(corners[0], {200.0f + 10.0f, 150.0f - 40.0f});
    // The array order follows the unrotated rectangle, clockwise from its bottom-left, so after
    // the turn index 0 lies at the lower right on screen.
    ExpectNear(corners[1], {200.0f - 10.0f, 150.0f - 40.0f});
    ExpectNear(corners[2], {200.0f - 10.0f, 150.0f + 40.0f});
    ExpectNear(corners[3], {200.0f + 10.0f, 150.0f + 40.0f});
}

// The effect greys what the screenshot shows, for the graphics below the object, and turns off.
TEST_F(RectCornersAndGreyscaleTest, GreyscaleShowsInTheScreenshotAndTurnsOff) {
    GameObject* group = Box("group", 100, 100, 60, 60);
    group->GetComponent<Image>()->SetColor({1, 0, 0, 1});
    // The effect is later set on the group alone; this textured child shows that it reaches
    // descendants, and sprites as well as plain colours.
    GameObject* inner = Box("inner", 0, 0, 20, 20, group);
    auto texture = std::make_shared<Texture>("green", 2, 2);
    texture->fill({0, 1, 0, 1});
    inner->GetComponent<Image>()->SetSprite(std::make_shared<Sprite>("green", texture, Rect{0, 0, 2, 2}));
    // Steps one frame first so that a change just made is drawn, then saves over the same file and
    // reads one pixel, with y flipped because image rows count from the top.
    const auto shot = [this](float x, float y) {
        engine.step(kDt);
        const std::string path = (std::filesystem::path(::testing::TempDir()) / "grey.png").string();
        render->renderer().saveScreenshot(path);
        return Texture::loadFile(path)->pixel(static_cast<int32_t>(x), kHeight - 1 - static_cast<int32_t>(y));
    };
    EXPECT_GT(shot(80, 80).r, 0.9f);
    GreyscaleEffect::SetGreyscale(*group, true);
    const Color outer = shot(80, 80);
    // Pure red turns into its luma weight, 0.299, in each channel; the green child below gives
    // 0.587.
    EXPECT_NEAR(outer.r, 0.299f, 0.01f);
    EXPECT_NEAR(outer.g, outer.r, 0.01f);
    const Color middle = shot(100, 100);
    EXPECT_NEAR(middle.g, 0.587f, 0.01f);
    EXPECT_NEAR(middle.r, middle.g, 0.01f);
    GreyscaleEffect::SetGreyscale(*group, false);
    EXPECT_GT(shot(100, 100).g, 0.9f);
    EXPECT_LT(shot(100, 100).r, 0.1f);
}

TEST_F(RectCornersAndGreyscaleTest, ScriptsReachOffsetsCornersAndGreyscale) {
    LuaState lua;
    ClassBinder<Component>(lua, "Component");
    ClassBinder<GameObject>(lua, "GameObject");
    RegisterUIBindings(lua);
    GameObject* box = Box("box", 200, 150, 40, 20);
    lua.setGlobal("rect", &RectOf(*box));
    lua.setGlobal("box", box);
    // The box spans 180 to 220 by 140 to 160, so an upper corner at x 230 widens it from 40 to 50.
    // Lua counts from 1: corners[1] is the bottom-left and corners[3] the top-right.
    lua.run(R"(
        local min = rect.offsetMin
        assert(min.x == 180 and min.y == 140)
        rect.offsetMax = Vector2(230, 160)
        assert(rect.sizeDelta.x == 50)
        local corners = rect:GetWorldCorners()
        assert(#corners == 4 and corners[1].x == 180 and corners[3].x == 230)
        GreyscaleEffect.SetGreyscale(box, true)
    )");
    // The script's call has to add the component, as the box had none; the test stops here if it
    // is missing, since the next line dereferences it.
    ASSERT_NE(box->GetComponent<GreyscaleEffect>(), nullptr);
    EXPECT_TRUE(box->GetComponent<GreyscaleEffect>()->enabled());
}

}  // namespace
}  // namespace platform
