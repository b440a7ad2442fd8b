/*
 * Checks how the town camera drags, glides, zooms, shakes and stays within its background. Most
 * tests take a camera from MakeCamera, make a request, and run a Step before reading position or
 * size, because the controller carries requests out during the frame. The 1000 x 500 screen shows
 * 20 x 10 units at size 5, so one pixel is 0.02 units, and the default background reaches 50 units
 * to each side and 25 up and down. The last tests cover the layer mask, the screen adapter's fit,
 * the drawn bounds and the holder of the main camera.
 */
#include "world/camera/CameraController.h"

#include "world/TownTestSupport.h"
#include "world/camera/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using platform::Vector2;
using platform::Vector3;

class CameraControllerTest : public TownTest {
protected:
    // Dereferences without a check, so the controller must still have its camera.
    platform::Camera& CameraOf(CameraController* c) { return *c->camera(); }
};

TEST_F(CameraControllerTest, ADragMovesTheTownWithTheFinger) {
    CameraController* camera = MakeCamera();
    // 100 pixels are 2 units. The camera goes the opposite way, to -2, which makes the town follow
    // the finger.
    camera->Move({100.0f, 0.0f});  // a tenth of the screen of a 20-unit view
    Step();
    EXPECT_NEAR(camera->GetPosition().x, -2.0f, 1e-4f);
    EXPECT_NEAR(camera->GetPosition().y, 0.0f, 1e-4f);
}

TEST_F(CameraControllerTest, AMoveThatWouldLeaveTheBackgroundIsUndoneAndItsSideThenHalvesTheOtherAxis) {
    // The view is 10 units wide to each side, so its left edge starts at -49. Two units further
    // left would put it at -51, past the background's edge at -50, and the whole move is taken
    // back rather than shortened.
    CameraController* camera = MakeCamera({-39.0f, 0.0f});
    camera->Move({100.0f, 0.0f});  // 2 units left: the view's left edge would pass the background's
    Step();
    EXPECT_NEAR(camera->GetPosition().x, -39.0f, 1e-4f);
    EXPECT_TRUE(camera->IsOutOfBoundary());
    // 50 pixels up are 1 unit down, halved to 0.5 because the left side was found out of bounds
    // before. This move ends inside the background, so the flag clears.
    camera->Move({100.0f, 50.0f});  // further left is refused; half of the 1 unit down remains
    Step();
    EXPECT_NEAR(camera->GetPosition().x, -39.0f, 1e-4f);
    EXPECT_NEAR(camera->GetPosition().y, -0.5f, 1e-4f);
    EXPECT_FALSE(camera->IsOutOfBoundary());
}

TEST_F(CameraControllerTest, AViewWiderThanTheBackgroundRefusesToZoomOutButZoomsIn) {
    CameraController* camera = MakeCamera({}, {5.0f, 25.0f});
    // The background is 10 units wide and the view 20. The move and the step are needed because
    // Zoom refuses on the result of the last boundary check, which has to have run first.
    camera->Move({10.0f, 0.0f});
    Step();  // the check finds the view out on both sides
    EXPECT_FALSE(camera->Zoom(-1.0f, {}));
    EXPECT_TRUE(camera->Zoom(1.0f, {}));
}

TEST_F(CameraControllerTest, ZoomStaysBetweenTheSmallestAndLargestSize) {
    CameraController* camera = MakeCamera();
    // A positive amount shrinks the orthographic size and so zooms in; a negative one enlarges it.
    // Both requests go far past the range and must stop at its ends, 10 and 2.5.
    camera->Zoom(-100.0f, {});
    Step();
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), 10.0f);
    camera->Zoom(100.0f, {});
    Step();
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), 2.5f);
}

TEST_F(CameraControllerTest, APinchKeepsTheWorldPointUnderItsFocusInPlace) {
    CameraController* camera = MakeCamera();
    const Vector3 corner{static_cast<float>(kWidth), static_cast<float>(kHeight), 0.0f};
    const Vector3 before = CameraOf(camera).ScreenToWorldPoint(corner);
    // At size 5 the corner lies 10 units across and 5 up from the camera, at size 4 only 8 and 4.
    // The camera therefore has to shift by (2, 1) to keep the same world point there.
    camera->Zoom(1.0f, {corner.x, corner.y});
    Step();
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), 4.0f);
    const Vector3 after = CameraOf(camera).ScreenToWorldPoint(corner);
    EXPECT_NEAR(after.x, before.x, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
}

TEST_F(CameraControllerTest, AGlideSlowsByTheDecelerationRateAndStopsBelowOneUnitPerSecond) {
    CameraController* camera = MakeCamera();
    camera->SetGlideVelocity({0.5f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(camera->GlideVelocity().x, 0.0f);

    camera->SetGlideVelocity({10.0f, 0.0f, 0.0f});
    Step();
    // The speed is reduced before it is applied: 10 falls to about 9.62 in one frame, and the
    // camera moves by that reduced speed times kDt, about 0.16 units.
    const float kept = 10.0f * std::pow(0.1f, kDt);
    EXPECT_NEAR(camera->GlideVelocity().x, kept, 1e-4f);
    EXPECT_NEAR(camera->GetPosition().x, kept * kDt, 1e-5f);
}

TEST_F(CameraControllerTest, AReleasedDragLeavesItsSpeedAsTheGlide) {
    CameraController* camera = MakeCamera();
    camera->SetDragging(true);
    // One unit per frame is 60 units a second. Thirty frames bring the camera to about 30, which
    // leaves room for the glide before the limit at 40.
    for (int i = 0; i < 30; ++i) {
        camera->Move({-50.0f, 0.0f});  // one unit right per frame
        Step();
    }
    camera->SetDragging(false);
    // Read before another step, so this is the speed at release; the bound of 50 leaves room for a
    // value somewhat below 60.
    EXPECT_GT(camera->GlideVelocity().x, 50.0f);
    const float released = camera->GetPosition().x;
    Step(10);
    EXPECT_GT(camera->GetPosition().x, released + 1.0f);
}

TEST_F(CameraControllerTest, ZoomAndLookIgnoresATargetThatLiesTheOtherWay) {
    CameraController* camera = MakeCamera();
    // Passing true asks to zoom in, but 8 is larger than the present 5, so the size must stay. The
    // second target, 3, lies the right way, and the camera goes to the point as well.
    camera->ZoomAndLook(true, 8.0f, {});
    Step();
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), 5.0f);
    camera->ZoomAndLook(true, 3.0f, {4.0f, 2.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), 3.0f);
    EXPECT_NEAR(camera->GetPosition().x, 4.0f, 1e-4f);
}

TEST_F(CameraControllerTest, LookAtGoesOnlyAsFarAsTheBackgroundAllows) {
    CameraController* camera = MakeCamera();
    // Unlike a refused Move, a target too far away is cut back to the limit: 50 minus the view's
    // half width of 10 gives 40.
    camera->LookAt({100.0f, 0.0f, 0.0f}, false);
    Step();
    EXPECT_NEAR(camera->GetPosition().x, 40.0f, 1e-4f);  // the view's right edge on the background's
}

TEST_F(CameraControllerTest, AShakeOfStrengthOneLasts62FramesAndEndsWhereItBegan) {
    CameraController* camera = MakeCamera({3.0f, 1.0f});
    int completed = 0;
    int frames = 0;
    camera->StartShake([&] { ++completed; });
    // The frame limit ends the loop if the callback never comes. The count includes the frame in
    // which it does.
    while (completed == 0 && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(frames, 62);
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(camera->GetPosition().y, 1.0f);
}

TEST_F(CameraControllerTest, SuspendingHidesTheIndicatorLayer) {
    // The layer's name is bound to number 9 so that the test can look up that bit in the mask;
    // layer 0 shows that the rest of the view stays on.
    render->renderer().layers().define(9, CameraController::kIndicatorLayerName);
    CameraController* camera = MakeCamera();
    camera->SuspendCamera();
    EXPECT_FALSE(platform::Layers::maskIncludes(CameraOf(camera).cullingMask(), 9));
    EXPECT_TRUE(platform::Layers::maskIncludes(CameraOf(camera).cullingMask(), 0));
    camera->ResumeCamera();
    EXPECT_TRUE(platform::Layers::maskIncludes(CameraOf(camera).cullingMask(), 9));
}

// The screen adapter's first fit sets the zoom range (the fitted size the largest, half of it the
// smallest) and puts the camera at its default size; the controller stops listening then.
TEST_F(CameraControllerTest, TheScreenAdaptersFirstFitSetsTheZoomRange) {
    platform::GameObject* object = platform::GameObject::Create("TownCamera");
    object->SetActive(false);
    object->AddComponent<platform::Camera>();
    object->AddComponent<ScreenAdapterCamera>()->designScaleMultiper = 2.5f;
    auto* controller = object->AddComponent<CameraController>();
    controller->ReadFields({{"defaultCameraSize", 20.0f}});
    object->SetActive(true);
    Step();
    // A 1000 x 500 screen is wider than the design: the design height 1920 shows, 9.6 units at scale 1.
    EXPECT_FLOAT_EQ(controller->MaxCameraSize(), 1920.0f * 0.5f * 2.5f / 100.0f);
    EXPECT_FLOAT_EQ(controller->MinCameraSize(), 1920.0f * 0.25f * 2.5f / 100.0f);
    EXPECT_FLOAT_EQ(controller->GetCurrentOrthographicSize(), 20.0f);
    EXPECT_TRUE(object->GetComponent<ScreenAdapterCamera>()->onCameraSizeAdaptComplete.empty());
    // The cast holds because TownTest installs a HeadlessRenderBackend.
    static_cast<platform::HeadlessRenderBackend&>(render->renderer().backend()).setScreenSize(500, 1000);
    Step(2);
    EXPECT_FLOAT_EQ(controller->MaxCameraSize(), 24.0f) << "a later fit is not the controller's";
}

// The four edges of the box, shifted by the offset, show in the next picture only.
TEST_F(CameraControllerTest, DrawBoundsDrawsTheShiftedEdgesInTheColourForOneFrame) {
    CameraController* camera = MakeCamera();
    const auto meshesOfColour = [this](platform::Color colour) {
        // The pointers lead into the last frame's commands, so they have to be used before the
        // next Step draws a new one.
        std::vector<const platform::DrawCommand*> found;
        for (const auto& command : render->renderer().lastFrame().commands)
            if (command.kind == platform::DrawCommand::Kind::Mesh && !command.mesh->vertices.empty() &&
                command.mesh->vertices.front().color == colour)
                found.push_back(&command);
        return found;
    };
    const platform::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    // The box is centred at (1, 1) with half sizes 2 and 1. Shifted by (1, -1) it is centred at
    // (2, 0) and spans 0 to 4 across and -1 to 1 up, and each band reaches half its width beyond
    // these edges.
    camera->DrawBounds({{1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}}, {1.0f, -1.0f, 0.0f}, red);
    Step();
    const auto drawn = meshesOfColour(red);
    ASSERT_EQ(drawn.size(), 1u);
    const auto& vertices = drawn.front()->mesh->vertices;
    EXPECT_EQ(vertices.size(), 16u);  // four bands
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const auto& v : vertices) {
        left = std::min(left, v.position.x);
        right = std::max(right, v.position.x);
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    const float halfWidth = 0.02f;  // two pixels of a 10-unit view on a 500-pixel screen, halved
    EXPECT_NEAR(left, 0.0f - halfWidth, 1e-4f);
    EXPECT_NEAR(right, 4.0f + halfWidth, 1e-4f);
    EXPECT_NEAR(bottom, -1.0f - halfWidth, 1e-4f);
    EXPECT_NEAR(top, 1.0f + halfWidth, 1e-4f);
    Step();
    EXPECT_TRUE(meshesOfColour(red).empty());
}

TEST_F(CameraControllerTest, TheCameraHolderKeepsTheMainCameraUntilItIsGone) {
    CameraController* camera = MakeCamera();
    CameraOf(camera).SetMain(true);
    CameraManager::Instance().Init();
    EXPECT_EQ(CameraManager::main(), camera->camera());
    // The holder outlives the camera, so after the step that completes the destruction it must
    // answer null rather than a stale pointer.
    platform::Object::Destroy(camera->gameObject());
    Step();
    EXPECT_EQ(CameraManager::main(), nullptr);
}

}  // namespace
