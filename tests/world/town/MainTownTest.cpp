/*
 * Checks the town as a whole: touch and mouse control of its camera, scripted camera moves,
 * building lookup and the items placed on the map. The fixture makes a camera and a town with two
 * buildings, runs one frame, shows the town and counts the clicks on building 1. Tests that need
 * input call Resume first, since that adds the touch handlers and makes buildings clickable.
 * Camera moves report their end through callbacks, so those tests count calls and compare them
 * with the time advanced. A drag or a pinch cancels a building's press and swallows its click
 * until the gesture ends.
 */
#include "world/town/MainTown.h"

#include "platform/core/SceneManager.h"
#include "world/TownTestSupport.h"
#include "world/mapitems/MapItemBase.h"
#include "world/town/Building.h"
#include "world/town/BuildingTestSupport.h"

#include <cmath>
#include <limits>

namespace {

using platform::Vector2;

class MainTownTest : public TownTest {
protected:
    MainTownTest() {
        // The camera comes first, because the town description refers to it by the path
        // "/TownCamera".
        camera = MakeCamera();
        nlohmann::json town = {
            {"name", "Town"},
            {"components", nlohmann::json::array({{{"type", "MainTown"},
                                                   {"fields", {{"cameraController", "/TownCamera"},
                                                               {"mapItemsRoot", "items"},
                                                               {"templates", {{"templateMapItem", "town_map_item"},
                                                                              {"templateMapBox", "town_map_box"},
                                                                              {"templateMapGas", "town_map_gas"},
                                                                              {"templateMapSkeleton", "town_map_skeleton"}}}}}}})},
            {"children", nlohmann::json::array({{{"name", "items"}},
                                                {{"name", "buildings"},
                                                 {"children", nlohmann::json::array({BuildingObject("b1", "Building", 1, 6.0f, 0.0f),
                                                                                     BuildingObject("b2", "Building", 2, -20.0f, 10.0f)})}}})}};
        // The local JSON value hides the member of the same name, so the member is reached through
        // this.
        this->town = engine.scenes().Instantiate(town)->GetComponent<MainTown>();
        Step();
        this->town->Show();
        building = this->town->FindBuildingById(1);
        // State 3 is one in which the building is unlocked. The listener is added once here, so
        // clicks counts from zero in each test.
        building->SetBuidlingState(3, true);
        building->AddClickListener([this] { ++clicks; });
    }

    // The mouse on the building b1 (6 units right of the camera: 300 pixels right of the centre).
    const Vector2 onBuilding{kWidth / 2.0f + 300.0f, kHeight / 2.0f};

    CameraController* camera = nullptr;
    MainTown* town = nullptr;
    Building* building = nullptr;
    int clicks = 0;
};

TEST_F(MainTownTest, ResumingTwiceAddsTheTouchHandlersOnceAndSuspendingFirstOnlyStopsClicks) {
    // The town has never been resumed here, so there are no handlers to take away, and suspending
    // must cope with that.
    town->Suspend();
    EXPECT_EQ(touch->OneTouchMovedHandler.count(), 0u);
    EXPECT_FALSE(building->Clickable());
    town->Resume();
    // The second Resume must not add a second set of handlers, or one finger would move the camera
    // twice per step. The single Suspend below then has to bring the count back to 0.
    town->Resume();
    EXPECT_TRUE(town->IsStart());
    EXPECT_EQ(touch->OneTouchMovedHandler.count(), 1u);
    EXPECT_EQ(touch->TwoTouchMovedHandler.count(), 1u);
    EXPECT_TRUE(building->Clickable());
    EXPECT_TRUE(platform::Input::Of(engine)->multiTouchEnabled());
    town->Suspend();
    EXPECT_EQ(touch->OneTouchMovedHandler.count(), 0u);
    EXPECT_FALSE(platform::Input::Of(engine)->multiTouchEnabled());
}

// A script that showed and resumed the town before its first frame used to find it hidden and
// suspended by that frame.
TEST_F(MainTownTest, ATownShownAndResumedBeforeItsFirstFrameStaysSo) {
    // Layer 9 gets the indicator name so that the culling mask check below has a real layer to
    // look for.
    render->renderer().layers().define(9, CameraController::kIndicatorLayerName);
    nlohmann::json fresh = {{"name", "Fresh"},
                            {"components", nlohmann::json::array({{{"type", "MainTown"}, {"fields", {{"cameraController", "/TownCamera"}}}}})}};
    // Both towns use the same camera, so the first one is suspended before the second takes over.
    town->Suspend();
    auto* other = engine.scenes().Instantiate(fresh)->GetComponent<MainTown>();
    other->Show();
    other->Resume();
    // This is the new town's first frame, and what Show and Resume set before it must survive it.
    Step();
    EXPECT_TRUE(camera->camera()->enabled());
    EXPECT_TRUE(platform::Layers::maskIncludes(camera->camera()->cullingMask(), 9));
    EXPECT_TRUE(other->IsStart());
}

TEST_F(MainTownTest, AMouseDragMovesTheCameraAndAWheelStepZoomsIt) {
    town->Resume();
    // The pointer goes 200 pixels to the left, which is 4 units at 50 pixels per unit, and the
    // camera goes right. The check asks for just over 1.5 units, so it does not depend on the
    // exact following.
    input->mouseDown(platform::MouseButton::Left, {500.0f, 250.0f});
    Step();
    input->mouseMove({400.0f, 250.0f});
    Step();
    input->mouseMove({300.0f, 250.0f});
    Step(2);
    input->mouseUp(platform::MouseButton::Left, {300.0f, 250.0f});
    Step();
    EXPECT_GT(camera->GetPosition().x, 1.5f);  // the town followed the pointer to the left
    const float size = camera->GetCurrentOrthographicSize();
    // A positive wheel step zooms in, which means a smaller orthographic size.
    input->wheel(2.0f);
    Step(2);
    EXPECT_LT(camera->GetCurrentOrthographicSize(), size);
}

TEST_F(MainTownTest, SmallDragStepsLeaveTheBuildingPressButALargeOneSwallowsItsClick) {
    town->Resume();
    input->mouseDown(platform::MouseButton::Left, onBuilding);
    Step();
    ASSERT_TRUE(building->IsPressed());
    // The pointer ends 6 pixels from where it was pressed, in two steps of 3.
    for (int i = 1; i <= 2; ++i) {
        input->mouseMove({onBuilding.x + 3.0f * i, onBuilding.y});
        Step();
    }
    EXPECT_TRUE(building->IsPressed());  // 3-pixel steps: below the 10-pixel threshold
    // Calls the handler directly. The last position was 6 pixels to the right, so 18 makes a step
    // of 12, and the threshold is on the single step.
    town->OnOneTouchMoved({onBuilding.x + 18.0f, onBuilding.y});  // a 12-pixel step
    EXPECT_FALSE(building->IsPressed());
    input->mouseUp(platform::MouseButton::Left, {onBuilding.x + 6.0f, onBuilding.y});
    Step();  // the release's click is swallowed, then the end of the drag clears the flag
    EXPECT_EQ(clicks, 0);
    // A second, still press shows that the swallowing ended with the drag.
    input->mouseDown(platform::MouseButton::Left, onBuilding);
    Step();
    input->mouseUp(platform::MouseButton::Left, onBuilding);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainTownTest, APinchStepSwallowsTheNextClickUntilThePinchEnds) {
    town->Resume();
    platform::PointerEventData data;
    // The pointer events are sent straight to the building, so the order of press, pinch and click
    // is fixed and no frame has to run.
    building->OnPointerEnter(data);
    building->OnPointerDown(data);
    town->OnTwoTouchMoved(0.5f);
    EXPECT_FALSE(building->IsPressed());
    // Even a click that arrives directly is swallowed, because the pinch has not ended yet.
    building->OnPointerClick(data);
    EXPECT_EQ(clicks, 0);
    // Ending the pinch is what lets clicks through again. Without it the next click would be lost
    // too.
    town->OnTwoTouchEnd();
    building->OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainTownTest, AClickOnABuildingReachesItsListener) {
    town->Resume();
    input->mouseDown(platform::MouseButton::Left, onBuilding);
    Step();
    input->mouseUp(platform::MouseButton::Left, onBuilding);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainTownTest, ASecondCameraMoveCompletesTheFirstAtOnce) {
    int first = 0, second = 0;
    town->MoveToMapPosition(10.0f, 0.0f, 1.0f, [&] { ++first; });
    Seconds(0.5f);
    const float midway = camera->GetPosition().x;
    town->MoveToMapPosition(-10.0f, 0.0f, 1.0f, [&] { ++second; });
    // The first callback has already run inside the second call, before any frame, so a caller
    // waiting on the first move is never left hanging.
    EXPECT_EQ(first, 1);
    Step();
    // Completing the first move must not put the camera at its target x = 10. One frame later it
    // is still within 0.6 of where it was interrupted.
    EXPECT_LT(std::fabs(camera->GetPosition().x - midway), 0.6f);  // the second starts from where the camera is
    Seconds(1.1f);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(camera->GetPosition().x, -10.0f, 1e-3f);
}

TEST_F(MainTownTest, AMoveAtSpeedTenOverTwentyFiveUnitsTakesTwoAndAHalfSeconds) {
    int done = 0;
    // 25 units at 10 units per second take 2.5 seconds. The callback must be missing at 2.4 and
    // present at 2.55.
    town->MoveToPosition(25.0f, 0.0f, 10.0f, [&] { ++done; });
    Seconds(2.4f);
    EXPECT_EQ(done, 0);
    Seconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(camera->GetPosition().x, 25.0f, 1e-3f);
}

// A speed of 0 used to divide the distance by zero: the move never ended.
TEST_F(MainTownTest, AMoveWithoutSpeedIsMadeAtOnce) {
    int done = 0;
    town->MoveToPosition(8.0f, 2.0f, 0.0f, [&] { ++done; });
    // The callback and the final position are there after two frames, and a log line tells that no
    // travel took place.
    Step(2);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(camera->GetPosition().x, 8.0f, 1e-3f);
    EXPECT_TRUE(Logged("made at once"));
}

TEST_F(MainTownTest, UnknownBuildingsCompleteAtOnceAndLookUpAsNothing) {
    int done = 0;
    // Both callbacks run inside the calls, so a script that chains on them goes on even when the
    // id is unknown.
    town->MoveToBuilding(99, 5.0f, [&] { ++done; });
    town->ZoomInFocusOnBuilding(99, 1.0f, [&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(town->FindBuildingById(99), nullptr);
    // An unknown id gives the zero vector, the same value as a real corner position, so a caller
    // cannot tell the two apart by it.
    EXPECT_EQ(town->GetBuildingScreenPosition(99), (Vector2{}));
    town->LookAtBuilding(99);
    Step();
    EXPECT_FLOAT_EQ(camera->GetPosition().x, 0.0f);
}

TEST_F(MainTownTest, ABuildingIsFoundAndSeenAtItsBoxCentre) {
    EXPECT_EQ(town->Buildings().size(), 2u);
    // Building 1 stands at x = 6, and 6 units at 50 pixels each are 300 pixels right of the
    // centre.
    const Vector2 screen = town->GetBuildingScreenPosition(1);
    EXPECT_NEAR(screen.x, onBuilding.x, 0.01f);
    int done = 0;
    town->ZoomInFocusOnBuilding(1, 0.5f, [&] { ++done; });
    Seconds(0.6f);
    EXPECT_EQ(done, 1);
    // Focusing zooms in as far as the camera allows and centres on the building in the same half
    // second.
    EXPECT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), camera->MinCameraSize());
    EXPECT_NEAR(camera->GetPosition().x, 6.0f, 1e-3f);
}

TEST_F(MainTownTest, RestoringTheDefaultViewZoomsEitherWayAndStopsAtTheDefault) {
    for (float start : {8.0f, 3.0f}) {
        // Zoom takes its amount off the size, and the size starts at 5. For 8 the amount is -3,
        // for 3 it is 2, so the restore is tried once from too far out and once from too close.
        camera->Zoom(5.0f - start, {});
        Step();
        ASSERT_FLOAT_EQ(camera->GetCurrentOrthographicSize(), start);
        int done = 0;
        town->RestoreToDefaultView(0.5f, [&] { ++done; });
        Seconds(0.6f);
        EXPECT_EQ(done, 1);
        EXPECT_NEAR(camera->GetCurrentOrthographicSize(), 5.0f, 1e-4f);
    }
    int atOnce = 0;
    // The loop left the camera at the default, so there is no way to go and the callback runs
    // inside the call.
    town->RestoreToDefaultView(0.5f, [&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1);
}

TEST_F(MainTownTest, PlacingAKnownIdMovesTheItemAndChangesOnlyItsType) {
    MapItemBase* item = town->PlaceMapItemAt(7, 0, 1.0f, 2.0f);
    ASSERT_NE(item, nullptr);
    // The same id gives back the same object with type 3 and the new position, so pointers held
    // from the first call stay good and the count stays 1.
    EXPECT_EQ(town->PlaceMapItemAt(7, 3, 4.0f, 5.0f), item);
    EXPECT_EQ(item->ItemType(), MapItemType::collectable);
    EXPECT_FLOAT_EQ(item->GetItemPosition().x, 4.0f);
    EXPECT_EQ(town->mapItemCount(), 1u);
    EXPECT_TRUE(town->RemoveMapItem(7));
    // The second removal finds nothing and says so with false.
    EXPECT_FALSE(town->RemoveMapItem(7));
    EXPECT_EQ(town->GetMapItem(7), nullptr);
}

TEST_F(MainTownTest, OnlyCollectablesAndBoxesBecomeClickable) {
    for (int type = 0; type <= 7; ++type) {
        // The id is the type, so an item can be looked up by its type below.
        MapItemBase* item = town->PlaceMapItemAt(type, type, static_cast<float>(type), 0.0f);
        item->LoadRes("town_coin", false);
    }
    Step(2);  // box and skeleton looks arrive
    town->SetMapObjectsClickable(true);
    for (int type = 0; type <= 7; ++type)
        EXPECT_EQ(town->GetMapItem(type)->Active(), type == 3 || type == 4) << type;
    // Hiding an item switches its object off but keeps it on the map, where it can still be looked
    // up.
    town->SetMapItemVisible(0, false);
    EXPECT_FALSE(town->GetMapItem(0)->gameObject()->activeSelf());
}

TEST_F(MainTownTest, NonsenseItemsArePlacedNowhereWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Three ways to be refused: a position that is not a number, one far off the map, and type 8,
    // which is past the last type 7. Each uses its own id, so one accepted item would show in the
    // count.
    EXPECT_EQ(town->PlaceMapItemAt(1, 0, nan, 0.0f), nullptr);
    EXPECT_EQ(town->PlaceMapItemAt(2, 0, 0.0f, 1e30f), nullptr);
    EXPECT_EQ(town->PlaceMapItemAt(3, 8, 0.0f, 0.0f), nullptr);
    EXPECT_EQ(town->mapItemCount(), 0u);
    EXPECT_TRUE(Logged("is off the map"));
}

TEST_F(MainTownTest, AScriptPlacingAHundredThousandItemsStopsAtTheCap) {
    // Every id is new, so each call asks for another item and none is a mere move. The x values
    // repeat from 0 to 49 to stay on the map.
    for (int id = 0; id < 100000; ++id) town->PlaceMapItemAt(id, 5, static_cast<float>(id % 50), 0.0f);
    EXPECT_EQ(town->mapItemCount(), MainTown::kMaxMapItems);
    EXPECT_TRUE(Logged("no more are placed"));
    // One more frame shows that the town still runs while full.
    Step();
}

}  // namespace
