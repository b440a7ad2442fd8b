/*
 * Feeds scripted touch, key, mouse and screen events through Input and checks the state that a
 * game would poll. The fixture hands the back end to Input and keeps a plain pointer to it, so a
 * test injects through one and reads through the other. Each step() makes one frame: it takes in
 * what was injected since the step before. Phases and deltas are relative to that step, so the
 * order of injections and steps is part of every expectation.
 */
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        auto backend = std::make_unique<HeadlessInputBackend>(800, 600);
        // Taken before the move, which leaves `backend` null. Input owns the object, so `fake` is
        // good only as long as `input` lives.
        fake = backend.get();
        input = std::make_unique<Input>(std::move(backend));
    }

    HeadlessInputBackend* fake = nullptr;
    std::unique_ptr<Input> input;
};

TEST_F(InputTest, InjectedTouchGoesThroughItsPhasesOverSteps) {
    fake->touchDown(3, {100, 200});
    input->step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input->getTouch(0).fingerId, 3);
    EXPECT_EQ(input->getTouch(0).position, (Vector2{100, 200}));

    input->step();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Stationary);

    fake->touchMove(3, {110, 195});
    // Moves within one step merge: the delta runs from the last step's position to the newest one,
    // (130, 190) - (100, 200) = (30, -10), not just the last hop of (20, -5).
    fake->touchMove(3, {130, 190});
    input->step();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input->getTouch(0).deltaPosition, (Vector2{30, -10}));

    // The release carries a position of its own, which still counts as movement: 135 - 130 = 5.
    fake->touchUp(3, {135, 190});
    input->step();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->getTouch(0).deltaPosition, (Vector2{5, 0}));

    // An ended touch is listed for the one step that reports it, then dropped; an index past the
    // count throws.
    input->step();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_THROW(input->getTouch(0), std::out_of_range);
}

TEST_F(InputTest, TapWithinOneStepIsSpreadOverTwoFrames) {
    fake->touchDown(1, {10, 10});
    fake->touchUp(1, {10, 10});
    fake->keyDown(Key::Space);
    fake->keyUp(Key::Space);
    // Press and release are both waiting here. The release is held back until the next step, or
    // code that polls once per frame would miss the tap.
    input->step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(input->getKeyDown(Key::Space));
    EXPECT_TRUE(input->anyKeyDown());

    input->step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input->getKeyUp(Key::Space));
    EXPECT_FALSE(input->getKey(Key::Space));

    input->step();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_FALSE(input->getKeyUp(Key::Space));
}

TEST_F(InputTest, TwoFingersAndCancelAndMultiTouchSwitch) {
    fake->touchDown(1, {10, 10});
    fake->touchDown(2, {50, 50});
    input->step();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->getTouch(1).fingerId, 2);

    // A cancelled finger is still listed for this step, while a finger without events turns
    // Stationary.
    fake->touchCancel(2, {50, 50});
    input->step();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input->getTouch(1).phase, TouchPhase::Canceled);

    // With finger 1 still down, a new finger and its moves are ignored, and the cancelled one has
    // gone, so one touch is left.
    input->setMultiTouchEnabled(false);
    fake->touchDown(4, {70, 70});
    fake->touchMove(4, {80, 80});
    input->step();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).fingerId, 1);
}

TEST_F(InputTest, LeftMouseButtonIsTouchZeroAndWheelIsPerFrame) {
    fake->mouseDown(MouseButton::Left, {200, 300});
    fake->wheel(2.0f);
    input->step();
    EXPECT_TRUE(input->getMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input->getMouseButton(MouseButton::Left));
    EXPECT_FLOAT_EQ(input->mouseScrollWheel(), 0.2f);
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).fingerId, 0);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Began);

    fake->mouseMove({210, 300});
    input->step();
    EXPECT_FALSE(input->getMouseButtonDown(MouseButton::Left));
    // No wheel event came in this step, so the scroll is back to zero rather than kept.
    EXPECT_EQ(input->mouseScrollDelta(), (Vector2{}));
    EXPECT_EQ(input->mousePosition(), (Vector2{210, 300}));
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input->getTouch(0).deltaPosition, (Vector2{10, 0}));

    fake->mouseDown(MouseButton::Right, {210, 300});
    fake->mouseUp(MouseButton::Left, {210, 300});
    input->step();
    EXPECT_TRUE(input->getMouseButtonUp(MouseButton::Left));
    EXPECT_TRUE(input->getMouseButtonDown(MouseButton::Right));
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->touchCount(), 1);  // the right button is no touch
}

TEST_F(InputTest, ScreenAndSafeAreaFollowTheBackEnd) {
    // The size given to the constructor shows before any step, and the safe area is the whole
    // screen until one is set.
    EXPECT_EQ(input->screenWidth(), 800);
    EXPECT_EQ(input->safeArea(), (Rect{0, 0, 800, 600}));
    fake->setScreenSize(1080, 1920);
    fake->setSafeArea({0, 90, 1080, 1740});
    input->step();
    EXPECT_EQ(input->screenHeight(), 1920);
    EXPECT_EQ(input->safeArea(), (Rect{0, 90, 1080, 1740}));
}

}  // namespace
}  // namespace platform
