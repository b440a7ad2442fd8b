/*
 * Sends pointer events by hand to a clickable and checks its press state, its colour fades and
 * whether its click listener runs. The fixture makes one active button that records what it is
 * told to show, and the tests call enter, down, up and click in that order. Fades take time, so a
 * test moves the clock with Seconds or Step before it reads the colour. The last test does the
 * same with a SkeletonClick that has no skeleton.
 */
#include "world/clickable/ObjectClickable.h"

#include "world/TownTestSupport.h"
#include "world/clickable/SkeletonClick.h"

namespace {

using platform::Color;

// A clickable whose visual is a colour it keeps, counting the colours it was given.
class TintedClickable : public ObjectClickable {
public:
    void SetColor(Color c) override {
        color = c;
        ++sets;
    }
    Color GetColor() const override { return color; }
    bool IsEnable() const override { return true; }

    // Left at the default Color, which the tests also expect once a press has faded back to
    // normal.
    Color color;
    int sets = 0;
};

// The two colours share one grey, about 0.784, and differ in alpha alone: 1 against about 0.502. A
// pressed and a disabled look are told apart by that channel.
const Color kPressed{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1.0f};
const Color kDisabled{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

// The tolerance absorbs rounding in the fade yet is far below one 8-bit step, 1 / 255 or about
// 0.0039, so a colour one step off still fails.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class ObjectClickableTest : public TownTest {
protected:
    ObjectClickableTest() {
        clickable = platform::GameObject::Create("button")->AddComponent<TintedClickable>();
        clickable->AddClickListener([this] { ++clicks; });
        clickable->SetActive(true);
    }
    void Press() {
        clickable->OnPointerEnter(data);
        clickable->OnPointerDown(data);
    }
    void Release() {
        clickable->OnPointerUp(data);
        clickable->OnPointerClick(data);
    }

    platform::PointerEventData data;
    TintedClickable* clickable = nullptr;
    int clicks = 0;
};

TEST_F(ObjectClickableTest, APressFadesToThePressedColourAndTheReleaseClicks) {
    Press();
    EXPECT_TRUE(clickable->IsPressed());
    EXPECT_EQ(events->currentSelectedGameObject(), clickable->gameObject());
    Seconds(0.2f);
    ExpectColor(clickable->color, kPressed);
    Release();
    EXPECT_EQ(clicks, 1);
    Seconds(0.2f);
    ExpectColor(clickable->color, Color{});
}

TEST_F(ObjectClickableTest, AClickAfterAClearedPressIsSwallowedOnce) {
    Press();
    clickable->ClearEventStateIfPressed(true);
    EXPECT_FALSE(clickable->IsPressed());
    // The cleared press still gets its up and click, and that click is dropped. The next full
    // press counts, so the total ends at 1, not 2.
    Release();
    EXPECT_EQ(clicks, 0);
    Press();
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ObjectClickableTest, TurningInteractableOffOnAPressedObjectFadesItToDisabledAndStopsClicks) {
    Press();
    clickable->SetInteractable(false);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    Seconds(0.2f);
    ExpectColor(clickable->color, kDisabled);
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ObjectClickableTest, SwitchingOnWhilePressedShowsPressedAtOnce) {
    clickable->SetActive(false);
    clickable->OnPointerEnter(data);
    clickable->SetActive(true);  // not active: the press is refused
    clickable->OnPointerDown(data);
    clickable->SetActive(false);
    clickable->SetActive(true);
    Step();  // an instant fade sets its target in its first step
    ExpectColor(clickable->color, kPressed);
    EXPECT_EQ(clickable->selection(), ObjectClickable::ObjectSelectionState::Pressed);
}

TEST_F(ObjectClickableTest, AFadeToTheColourAlreadyShownSetsNothing) {
    // Activation in the fixture may already have set a colour, so the count starts again here.
    clickable->sets = 0;
    clickable->SetSelectionEnable(true, false);  // normal colour = white, already shown
    Seconds(0.2f);
    EXPECT_EQ(clickable->sets, 0);
    clickable->SetSelectionEnable(false, true);
    EXPECT_EQ(clickable->sets, 1);  // instant: set in the first step
    ExpectColor(clickable->color, kDisabled);
}

TEST_F(ObjectClickableTest, AnInactiveClickableDeliversNoClick) {
    clickable->SetActive(false);
    Press();
    Release();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ObjectClickableTest, ASkeletonClickWithoutASkeletonShowsWhiteAndStillClicks) {
    platform::GameObject* object = platform::GameObject::Create("plain");
    auto* click = object->AddComponent<SkeletonClick>();
    int heard = 0;
    click->AddClickListener([&] { ++heard; });
    click->SetActive(true);
    // IsEnable is false here, yet the click below is still heard.
    EXPECT_FALSE(click->IsEnable());
    ExpectColor(click->GetColor(), Color{});
    click->OnPointerEnter(data);
    click->OnPointerDown(data);
    click->OnPointerUp(data);
    click->OnPointerClick(data);
    EXPECT_EQ(heard, 1);
}

}  // namespace
