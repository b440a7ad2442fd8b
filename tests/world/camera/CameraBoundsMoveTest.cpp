#include "world/camera/CameraBoundsMove.h"

#include "world/TownTestSupport.h"
#include "world/camera/CameraMove.h"

namespace {

using platform::Bounds;
using platform::Vector3;

class CameraBoundsMoveTest : public TownTest {
protected:
    // A camera of size 5 (a 20 x 10 view) at the origin; the view may rest within 30 x 10 and
    // never leave 40 x 20.
    CameraBoundsMoveTest() {
        platform::GameObject* object = platform::GameObject::Create("MapCamera");
        object->SetActive(false);
        object->AddComponent<platform::Camera>()->SetOrthographicSize(5.0f);
        move = object->AddComponent<CameraBoundsMove>();
        object->SetActive(true);
        move->SetAreas({{}, {15.0f, 5.0f, 0.0f}}, {{}, {20.0f, 10.0f, 0.0f}});
        move->isHorizontal = true;
        move->SetActive(true);
        Step();
    }
    float X() const { return move->transform().position().x; }
    float Y() const { return move->transform().position().y; }

    CameraBoundsMove* move = nullptr;
};

TEST_F(CameraBoundsMoveTest, TheRubberBandStretchesLessThanTheOverstretch) {
    EXPECT_NEAR(CameraBoundsMove::RubberDelta(1.0f, 10.0f), 10.0f * (1.0f - 1.0f / 1.055f), 1e-5f);
    EXPECT_NEAR(CameraBoundsMove::RubberDelta(-1.0f, 10.0f), -0.521f, 1e-3f);
}

TEST_F(CameraBoundsMoveTest, OnlyAMoveOfMoreThanATenthOfAUnitIsAnnounced) {
    int moves = 0;
    move->AddMoveListener([&] { ++moves; });
    move->SetPosition({0.05f, 0.0f, 0.0f});
    EXPECT_EQ(moves, 0);
    move->SetPosition({0.25f, 0.0f, 0.0f});
    EXPECT_EQ(moves, 1);
}

TEST_F(CameraBoundsMoveTest, ADragPastTheSafeAreaStretchesPartWayThenSpringsBack) {
    // 0.02 units per pixel; the safe area lets the view go 5 units right (its edge 15, the view's 10).
    move->OnDragBegin({600.0f, 250.0f});
    move->OnDraging({200.0f, 250.0f});  // the view wants 8 units right: 3 past the safe area
    EXPECT_GT(X(), 5.0f);
    EXPECT_LT(X(), 8.0f);
    EXPECT_LE(X(), 10.0f);  // never past the maximum area
    move->OnDragEnd();
    Seconds(0.6f);
    EXPECT_NEAR(X(), 5.0f, 0.05f);
}

TEST_F(CameraBoundsMoveTest, ADisabledAxisNeverMoves) {
    move->isHorizontal = false;
    move->LookAtPosition({3.0f, 2.0f, 0.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FLOAT_EQ(Y(), 2.0f);
    move->OnDragBegin({500.0f, 250.0f});
    move->OnDraging({300.0f, 250.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(CameraBoundsMoveTest, AStepShorterThanTheDragThresholdIsMeasuredFromTheLastAcceptedOne) {
    move->OnDragBegin({500.0f, 250.0f});
    move->OnDraging({494.0f, 250.0f});
    EXPECT_FLOAT_EQ(X(), 0.0f);
    move->OnDraging({488.0f, 250.0f});  // 12 pixels from the press
    EXPECT_NEAR(X(), 0.24f, 1e-4f);
}

TEST_F(CameraBoundsMoveTest, AMouseDragMovesTheViewWhenActive) {
    input->mouseDown(platform::MouseButton::Left, {500.0f, 250.0f});
    Step();
    input->mouseMove({400.0f, 250.0f});
    Step();
    EXPECT_NEAR(X(), 2.0f, 1e-3f);
    input->mouseUp(platform::MouseButton::Left, {400.0f, 250.0f});
    Step();
    move->SetActive(false);
    input->mouseDown(platform::MouseButton::Left, {500.0f, 250.0f});
    Step();
    input->mouseMove({100.0f, 250.0f});
    Step();
    EXPECT_LT(X(), 3.0f);
}

// Fingers are read from the touch list: one finger drags, a second one holds the view, and a
// cancelled touch ends the drag so the view springs back.
TEST_F(CameraBoundsMoveTest, OnlyASingleFingerDragsAndACancelledTouchEndsTheDrag) {
    input->touchDown(1, {600.0f, 250.0f});
    Step();
    input->touchMove(1, {400.0f, 250.0f});
    Step();
    EXPECT_NEAR(X(), 4.0f, 1e-3f);
    input->touchDown(2, {100.0f, 100.0f});
    Step();
    input->touchMove(1, {200.0f, 250.0f});
    input->touchMove(2, {150.0f, 100.0f});
    Step();
    EXPECT_NEAR(X(), 4.0f, 1e-3f) << "two fingers move nothing";
    input->touchUp(2, {150.0f, 100.0f});
    Step(2);
    input->touchMove(1, {100.0f, 250.0f});  // 300 pixels from the last accepted step
    Step();
    EXPECT_GT(X(), 5.0f) << "past the safe area";
    const float stretched = X();
    input->touchCancel(1, {100.0f, 250.0f});
    Seconds(0.6f);
    EXPECT_LT(X(), stretched);
    EXPECT_NEAR(X(), 5.0f, 0.05f);
}

TEST_F(CameraBoundsMoveTest, ASwayMovesTheCameraAwayFromThePointer) {
    platform::GameObject* range = platform::GameObject::Create("range");
    range->transform().SetLocalScale({10.0f, 10.0f, 1.0f});
    platform::GameObject* object = platform::GameObject::Create("SwayCamera");
    object->SetActive(false);
    auto* sway = object->AddComponent<CameraMove>();
    sway->ReadFields({{"moveRange", "/range"}, {"Active", true}, {"strength", 0.05}, {"damping", 0.3}});
    object->SetActive(true);
    input->mouseDown(platform::MouseButton::Left, {100.0f, 450.0f});  // left half, upper half
    Seconds(2.0f);
    EXPECT_GT(object->transform().position().x, 1.0f);
    EXPECT_GT(object->transform().position().y, 1.0f);
    EXPECT_TRUE(Logged("would switch the display to full screen"));
}

}  // namespace
