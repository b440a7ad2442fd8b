// The layer cameras: the fixed-width size rule, the soft bounds' rubber band and spring back,
// the hard bounds, inertia, the smallest applied move, and the follow cameras' parallax.

#include "world/map/RenderCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MapTestSupport.h"
#include "platform/render/components/Camera.h"

namespace {

using InfinityLevel::BoxBounds;
using InfinityLevel::RenderCamera;
using map_test::kDt;
using platform::GameObject;

// A 1080 x 1920 portrait screen, as on the phone.
class RenderCameraTest : public map_test::MapFixture {
protected:
    RenderCameraTest() : MapFixture(1080, 1920) {}

    RenderCamera* MakeCamera(const char* name, float y, float fixedWidth = 9.6f) {
        GameObject* object = GameObject::Create(name);
        object->transform().SetPosition({0.0f, y, -10.0f});
        object->AddComponent<platform::Camera>();
        auto* camera = object->AddComponent<RenderCamera>();
        camera->CameraFixedWidth = fixedWidth;
        return camera;
    }
    BoxBounds* MakeBox(float centreY, float height) {
        GameObject* object = GameObject::Create("box");
        object->transform().SetPosition({0.0f, centreY, 0.0f});
        auto* box = object->AddComponent<BoxBounds>();
        box->size = {9.6f, height};
        return box;
    }
    float Y(const RenderCamera* camera) const { return camera->transform().position().y; }
};

TEST_F(RenderCameraTest, AFixedWidthOf9Point6ShowsThatWidthOnAPortraitScreen) {
    RenderCamera* fixed = MakeCamera("fixed", 0.0f);
    RenderCamera* unset = MakeCamera("unset", 0.0f, 0.0f);  // no main camera: size 9.6
    Frames(1);
    const float size = 9.6f * (1920.0f / 1080.0f) * 0.5f;  // about 8.533
    EXPECT_NEAR(fixed->viewCamera->orthographicSize(), size, 1e-4f);
    EXPECT_NEAR(fixed->halfViewSize.x, 4.8f, 1e-3f);
    EXPECT_NEAR(fixed->halfViewSize.y, size, 1e-3f);
    EXPECT_NEAR(fixed->cameraUnitsPerPixel, size * 2.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(fixed->ViewSizeMaxY() - fixed->ViewSizeMinY(), 2.0f * size, 1e-3f);
    EXPECT_FLOAT_EQ(unset->viewCamera->orthographicSize(), 9.6f);
}

// Two view heights past the soft bottom bound the view stands v x (1 - 1 / 2.1) past it; after
// release it springs back onto the bound and stops.
TEST_F(RenderCameraTest, ADragPastTheSoftBoundStretchesTheRubberBandAndSpringsBack) {
    RenderCamera* camera = MakeCamera("camera", 0.0f);
    Frames(1);
    const float h = camera->halfViewSize.y, v = 2.0f * h;
    camera->BottomLimitBound = MakeBox(-h - 0.5f, 1.0f);      // its bottom edge is at the view's bottom
    camera->MaxBottomLimitBound = MakeBox(-h - 10.0f * v, 1.0f);
    const float bound = -h - 1.0f;
    camera->SetTargetPosition({0.0f, bound + h, -10.0f});  // the view's bottom on the bound
    camera->OnDrag(-2.0f * v / camera->cameraUnitsPerPixel);
    EXPECT_TRUE(camera->isDragging);
    EXPECT_NEAR(bound - camera->ViewSizeMinY(), v * (1.0f - 1.0f / 2.1f), 1e-3f);
    EXPECT_NEAR(RenderCamera::RubberDelta(2.0f * v, v), v * (1.0f - 1.0f / 2.1f), 1e-4f);
    EXPECT_NEAR(RenderCamera::RubberDelta(-2.0f * v, v), -v * (1.0f - 1.0f / 2.1f), 1e-4f);
    camera->EndDrag();
    Frames(120);
    EXPECT_NEAR(camera->ViewSizeMinY(), bound, 0.05f);
    EXPECT_FLOAT_EQ(camera->velocity.y, 0.0f);
}

TEST_F(RenderCameraTest, TheHardBoundsAreNeverCrossed) {
    RenderCamera* camera = MakeCamera("camera", 0.0f);
    Frames(1);
    const float h = camera->halfViewSize.y;
    camera->isElastic = false;
    camera->BottomLimitBound = MakeBox(-100.0f, 1.0f);
    camera->MaxBottomLimitBound = MakeBox(-h - 2.5f, 1.0f);  // its bottom edge 3 units under the view
    camera->TopLimitBound = MakeBox(100.0f, 1.0f);
    camera->MaxTopLimitBound = MakeBox(h + 1.5f, 1.0f);  // its top edge 2 units over the view
    camera->OnDrag(-50.0f / camera->cameraUnitsPerPixel);
    EXPECT_NEAR(camera->ViewSizeMinY(), -h - 3.0f, 1e-3f);
    camera->OnDrag(100.0f / camera->cameraUnitsPerPixel);
    EXPECT_NEAR(camera->ViewSizeMaxY(), h + 2.0f, 1e-3f);
}

// A release speed of 10 units a second is 1 after a second and 0 on the frame after.
TEST_F(RenderCameraTest, InertiaDecaysToOneUnitASecondAfterOneSecondThenStops) {
    RenderCamera* camera = MakeCamera("camera", 1000.0f);
    camera->BottomLimitBound = MakeBox(-1e4f, 1.0f);
    camera->MaxBottomLimitBound = MakeBox(-2e4f, 1.0f);
    Frames(1);
    camera->velocity.y = 10.0f;
    Frames(59);
    EXPECT_GT(camera->velocity.y, 1.0f);
    EXPECT_LT(camera->velocity.y, 1.05f);
    Frames(2);
    EXPECT_FLOAT_EQ(camera->velocity.y, 0.0f);
    // It coasted, short of the whole decay's 3.9 units by the steps too small to apply.
    EXPECT_GT(Y(camera) - 1000.0f, 3.0f);
    EXPECT_LT(Y(camera) - 1000.0f, 10.0f * 0.9f / std::log(10.0f));
}

// Moves of a squared length up to 0.001 are not applied: a slow coast decays where it stands.
TEST_F(RenderCameraTest, MovesUnderAboutThreeHundredthsOfAUnitAreNotApplied) {
    RenderCamera* camera = MakeCamera("camera", 1000.0f);
    camera->BottomLimitBound = MakeBox(-1e4f, 1.0f);
    camera->MaxBottomLimitBound = MakeBox(-2e4f, 1.0f);
    Frames(1);
    camera->SetTargetPosition({0.0f, 1000.03f, -10.0f});
    EXPECT_FLOAT_EQ(Y(camera), 1000.0f);
    camera->OnDrag(0.03f / camera->cameraUnitsPerPixel);
    EXPECT_FLOAT_EQ(Y(camera), 1000.0f);
    camera->EndDrag();
    camera->velocity.y = 1.8f;  // 0.03 units a frame, and less as it decays
    Frames(20);
    EXPECT_FLOAT_EQ(Y(camera), 1000.0f);
    EXPECT_FLOAT_EQ(camera->velocity.y, 0.0f);
    camera->SetTargetPosition({0.0f, 1000.04f, -10.0f});
    EXPECT_NEAR(Y(camera), 1000.04f, 1e-4f);
}

TEST_F(RenderCameraTest, WithoutASoftBottomBoxTheFloorIsAtHeightZero) {
    RenderCamera* camera = MakeCamera("camera", 1.0f);
    camera->MaxBottomLimitBound = MakeBox(-100.0f, 1.0f);
    Frames(120);
    EXPECT_NEAR(camera->ViewSizeMinY(), 0.0f, 0.05f);
    EXPECT_FALSE(camera->IsReachBottomBound());  // no box, no bound
}

TEST_F(RenderCameraTest, TheBottomBoundIsReachedWhenItsCentreMeetsTheViewsBottom) {
    RenderCamera* camera = MakeCamera("camera", 0.0f);
    Frames(1);
    camera->BottomLimitBound = MakeBox(camera->ViewSizeMinY() - 0.01f, 1.0f);
    EXPECT_FALSE(camera->IsReachBottomBound());  // the box reaches into the view; its centre does not
    camera->BottomLimitBound = MakeBox(camera->ViewSizeMinY(), 1.0f);
    EXPECT_TRUE(camera->IsReachBottomBound());
    EXPECT_FALSE(camera->IsReachTopBound());
    camera->TopLimitBound = MakeBox(camera->ViewSizeMaxY() - 0.5f, 1.0f);
    EXPECT_TRUE(camera->IsReachTopBound());
}

// Follow cameras move by their factor of each move of the camera they follow; every move is
// reported once, with its vertical change.
TEST_F(RenderCameraTest, FollowCamerasMoveByTheirFactorOfTheScrollCamerasMoves) {
    RenderCamera* scroll = MakeCamera("scroll", 50.0f);
    scroll->BottomLimitBound = MakeBox(-100.0f, 1.0f);
    scroll->MaxBottomLimitBound = MakeBox(-200.0f, 1.0f);
    RenderCamera* follow = MakeCamera("follow", 50.0f);
    follow->movementType = RenderCamera::MovementType::Follow;
    follow->followRenderCamera = scroll;
    follow->Speed = 0.5f;
    follow->gameObject()->SetActive(false);  // subscribes when enabled
    follow->gameObject()->SetActive(true);
    std::vector<float> moves;
    scroll->OnCameraMoving.Add([&moves](float delta) { moves.push_back(delta); });
    Frames(1);
    follow->OnDrag(100.0f);  // a follow camera takes no drag
    EXPECT_FALSE(follow->isDragging);
    scroll->OnDrag(2.0f / scroll->cameraUnitsPerPixel);
    Frames(1);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0], 2.0f, 1e-3f);
    EXPECT_NEAR(Y(follow), 51.0f, 1e-3f);
    follow->gameObject()->SetActive(false);
    scroll->OnDrag(-2.0f / scroll->cameraUnitsPerPixel);
    Frames(1);
    EXPECT_NEAR(Y(follow), 51.0f, 1e-3f);  // unsubscribed while disabled
}

}  // namespace
