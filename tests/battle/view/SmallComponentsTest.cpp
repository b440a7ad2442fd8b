#include <gtest/gtest.h>

#include "battle/view/components/CombineColorButton.h"
#include "platform/ui/UITestSupport.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Image;

// A button of two images under a frame image, one of them hidden, on a screen canvas.
class CombineColorButtonTest : public platform::UITest {
protected:
    CombineColorButtonTest() {
        object = Box("button", 100, 100, 80, 40);
        icon = Box("icon", 0, 0, 20, 20, object);
        hidden = Box("hidden", 0, 0, 20, 20, object);
        hidden->SetActive(false);
        button = object->AddComponent<CombineColorButton>();
        colors.highlightedColor = {0.9f, 0.8f, 0.7f, 0.6f};
        colors.colorMultiplier = 2.0f;
        colors.fadeDuration = 4 * kDt;
        button->SetColors(colors);
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) engine.step(kDt);
    }
    static Color TintOf(GameObject* o) { return o->GetComponent<Image>()->tint(); }

    GameObject* object = nullptr;
    GameObject* icon = nullptr;
    GameObject* hidden = nullptr;
    CombineColorButton* button = nullptr;
    platform::Selectable::ColorBlock colors;
};

TEST_F(CombineColorButtonTest, ItsChildrenFadeToEachStateColourWithoutTheMultiplierAndHiddenOnesStay) {
    EXPECT_EQ(button->combineGraphics.size(), 3u);  // its own, the icon and the hidden one
    engine.time().SetTimeScale(0.0f);                // the fades run on unscaled time
    MoveTo(100, 100);
    EXPECT_GT(TintOf(icon).b, colors.highlightedColor.b);  // part of the way
    EXPECT_LT(TintOf(icon).b, 1.0f);
    Settle();
    EXPECT_EQ(TintOf(icon), colors.highlightedColor);
    const Color own = TintOf(object);  // the button's own graphic keeps the toolkit's tint
    EXPECT_FLOAT_EQ(own.r, colors.highlightedColor.r * 2.0f);
    EXPECT_EQ(TintOf(hidden), Color{});

    button->SetInteractable(false);
    Settle();
    EXPECT_EQ(TintOf(icon), colors.disabledColor);
    colors.fadeDuration = 0.0f;  // no fade: at once
    button->SetColors(colors);
    button->SetInteractable(true);
    engine.step(kDt);
    EXPECT_EQ(TintOf(icon), colors.highlightedColor);
}

TEST_F(CombineColorButtonTest, TheListFollowsTheChildrenOnlyWhenAskedTo) {
    Box("badge", 0, 0, 10, 10, object);
    EXPECT_EQ(button->combineGraphics.size(), 3u);
    button->UpdateCombineGraphics();
    EXPECT_EQ(button->combineGraphics.size(), 4u);
    button->useChildGraphics = false;  // a list of its own: kept as set
    button->combineGraphics = {platform::ObjectRef<platform::Graphic>(icon->GetComponent<Image>())};
    button->UpdateCombineGraphics();
    ASSERT_EQ(button->combineGraphics.size(), 1u);
    button->StartCombineColorTween({0.1f, 0.2f, 0.3f, 0.4f}, true);
    EXPECT_EQ(TintOf(icon), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

}  // namespace
