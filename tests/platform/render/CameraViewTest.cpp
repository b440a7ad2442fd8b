/*
 * Checks how a camera turns world points into screen pixels and back, and which layers its mask
 * lets through, on plain values without an engine. The coordinate tests share one helper camera
 * that sits off the origin on a screen twice as wide as high, so a lost offset or a swapped axis
 * changes the numbers. The layer test starts from a default camera and masks out a layer looked up
 * by name.
 */
#include "platform/render/CameraView.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

CameraView townCamera() {
    CameraView camera;
    camera.position = {3.0f, -2.0f, -10.0f};
    camera.orthographicSize = 5.0f;
    camera.screenSize = {1000.0f, 500.0f};
    return camera;
}

TEST(CameraViewTest, MapsTheViewCornersAndCentreToThePixelRect) {
    const CameraView camera = townCamera();
    // Half height 5, aspect 2: the view spans x -7..13 and y -7..3.
    EXPECT_EQ(camera.worldRect(), (Rect{-7.0f, -7.0f, 20.0f, 10.0f}));
    // 500 pixels of screen height over 10 world units.
    EXPECT_FLOAT_EQ(camera.pixelsPerUnit(), 50.0f);
    const Vector3 centre = camera.worldToScreenPoint({3.0f, -2.0f, 0.0f});
    EXPECT_FLOAT_EQ(centre.x, 500.0f);
    EXPECT_FLOAT_EQ(centre.y, 250.0f);
    EXPECT_FLOAT_EQ(centre.z, 10.0f);  // distance in front of the camera
    const Vector3 bottomLeft = camera.worldToScreenPoint({-7.0f, -7.0f, 0.0f});
    EXPECT_FLOAT_EQ(bottomLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 0.0f);
}

TEST(CameraViewTest, ScreenToWorldRoundTripsAlsoInASubViewport) {
    CameraView full = townCamera();
    CameraView corner = townCamera();
    corner.viewport = {0.5f, 0.5f, 0.5f, 0.5f};
    for (const CameraView& camera : {full, corner}) {
        // The first point lies behind the camera at z -10 and the last far outside its view, so
        // neither conversion may clamp.
        for (const Vector3 world : {Vector3{0.0f, 0.0f, -100.0f}, Vector3{12.5f, 2.25f, 5.0f}, Vector3{-30.0f, 40.0f, 0.0f}}) {
            const Vector3 back = camera.screenToWorldPoint(camera.worldToScreenPoint(world));
            EXPECT_NEAR(back.x, world.x, 1e-4f);
            EXPECT_NEAR(back.y, world.y, 1e-4f);
            EXPECT_NEAR(back.z, world.z, 1e-4f);
        }
    }
    // The centre of the upper-right quarter of the screen is the centre of the corner camera's view.
    const Vector3 world = corner.screenToWorldPoint({750.0f, 375.0f, 10.0f});
    EXPECT_FLOAT_EQ(world.x, 3.0f);
    EXPECT_FLOAT_EQ(world.y, -2.0f);
    EXPECT_FLOAT_EQ(world.z, 0.0f);
}

TEST(CameraViewTest, CullingMaskSelectsLayersByBit) {
    CameraView camera;
    EXPECT_TRUE(camera.seesLayer(0));
    EXPECT_TRUE(camera.seesLayer(31));
    Layers layers;
    layers.define(9, "town_indicator");
    const int32_t indicator = layers.nameToLayer("town_indicator");
    ASSERT_EQ(indicator, 9);
    camera.cullingMask = Layers::AllLayers & ~Layers::maskOf(indicator);
    EXPECT_FALSE(camera.seesLayer(indicator));
    EXPECT_TRUE(camera.seesLayer(layers.nameToLayer("UI")));
    // The mask has bits for layers 0 to 31 only. -1 is also what a failed name lookup returns, so
    // an unknown layer is seen by nobody.
    EXPECT_FALSE(camera.seesLayer(-1));
    EXPECT_FALSE(camera.seesLayer(32));
    EXPECT_EQ(layers.nameToLayer("no such layer"), -1);
}

}  // namespace
}  // namespace platform
