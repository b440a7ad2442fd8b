// The tower map on the game's own scene at 1280 x 720: recycling tiles one a layer a frame,
// scrolling to a level, the top level coming into the map and leaving it, drags, the wheel and
// clicks, suspension, and the map's answers to broken settings.

#include "world/map/ScrollScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapTestSupport.h"
#include "platform/render/components/Camera.h"
#include "platform/ui/events/Raycasters.h"
#include "world/map/LevelEntry.h"
#include "world/map/Tower.h"

namespace {

using namespace InfinityLevel;
using platform::GameObject;

// The scene's numbers: tower sections 6 units high with 5 levels, 3 levels below the first
// section, whose bottom edge is at height 0; the view is 9.6 x 5.4 units; the scroll camera
// starts at -1.3.
constexpr float kSection = 6.0f;
// Levels stand 6 / 5 = 1.2 units apart, so the expected camera heights below are written as whole
// sections plus whole slots.
constexpr float kSlot = kSection / 5.0f;
// Half of the 5.4 unit view lies on each side of the centre, so the map opens on heights -4.0 to
// 1.4.
constexpr float kStartY = -1.3f;

// The fixture holds raw pointers into the loaded scene, so they are good only until the next
// Load(). At this view size one pixel is 5.4 / 720 = 0.0075 units, which gives the distance of
// each drag in the tests.
class ScrollScriptTest : public map_test::MapFixture {
protected:
    ScrollScriptTest() { Load(); }

    // Starts the map afresh and looks the three pointers up again. Tests that need the starting
    // height more than once call it again, because scrolling to a level cannot bring the camera
    // back down.
    void Load() {
        engine_.scenes().LoadScene("map");
        Frames(2);
        script_ = GameObject::Find("Map")->GetComponent<ScrollScript>();
        config_ = script_->levelConfig.Get();
        camera_ = script_->scrollCamera.Get();
    }
    float CameraY() const { return camera_->transform().position().y; }
    // The indices come in list order, so the tests can check the order of the tiles as well as
    // which ones are present.
    std::vector<int32_t> Indices(const InfinityLevelConfig::WidgetList& list) const {
        std::vector<int32_t> indices;
        for (const auto& tile : list) indices.push_back(tile->widgetIndex);
        return indices;
    }
    // Gives null when no camera serves the layer; AnyTileInView uses the result unchecked, so it
    // may be asked only about layers that have a camera.
    RenderCamera* LayerCamera(RenderLayerType layer) const {
        for (const auto& camera : script_->renderCameras)
            if (camera->layerType == layer) return camera.Get();
        return nullptr;
    }
    // The layer's enum value doubles as its index in config_->Layer(), and the tiles are tested
    // against that layer's own camera, not the scroll camera.
    bool AnyTileInView(RenderLayerType layer) const {
        const RenderCamera* camera = LayerCamera(layer);
        for (const auto& tile : *config_->Layer(static_cast<int32_t>(layer)))
            if (tile->IsVisibleInView(camera->viewCamera.Get())) return true;
        return false;
    }
    // Drags the finger by dy pixels a frame for the given frames (the mouse is touch 0).
    void Drag(float dy, int frames) {
        // Starts at the screen's centre. The position is not clamped, so a long drag runs far past
        // the edge: 200 frames of -40 end at y = 360 - 8000 = -7640.
        platform::Vector2 at{640.0f, 360.0f};
        input_->mouseDown(platform::MouseButton::Left, at);
        // The press gets a frame of its own, so the first move is measured from a touch that is
        // already down.
        Frames(1);
        for (int i = 0; i < frames; ++i) {
            at.y += dy;
            input_->mouseMove(at);
            Frames(1);
        }
        // Releases at the last position, so the release itself adds no movement to the drag.
        input_->mouseUp(platform::MouseButton::Left, at);
        Frames(1);
    }

    ScrollScript* script_ = nullptr;
    InfinityLevelConfig* config_ = nullptr;
    RenderCamera* camera_ = nullptr;
};

TEST_F(ScrollScriptTest, TheSceneWiresItsCamerasTilesAndTowers) {
    EXPECT_EQ(script_->renderCameras.size(), 3u);
    EXPECT_EQ(camera_->layerType, RenderLayerType::Foregroud);
    EXPECT_EQ(script_->ScrollCamera(), camera_->viewCamera.Get());
    EXPECT_EQ(Indices(config_->ForegroudScrollingWidgets), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(config_->BackrgoudScrollingWidgets.size(), 3u);
    EXPECT_EQ(config_->MiddlegroudScrollingWidgets.size(), 3u);
    // Tower 2 ends at level 3 + 2 * 5 = 13: the three levels below the first section come first,
    // then five for each section.
    const Tower* second = config_->ForegroudScrollingWidgets[1]->GetTower();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TowerIndex(), 2);
    EXPECT_EQ(second->LevelsOfTower(), 5);
    EXPECT_EQ(second->MaxLevelId(), 13);
    EXPECT_EQ(second->LevelEntries().size(), 5u);
    EXPECT_TRUE(script_->isSuspend);
    EXPECT_EQ(script_->direction, ScrollDirection::Up);
    EXPECT_NEAR(CameraY(), kStartY, 1e-4f);
}

// The camera's centre goes one slot above the section's bottom for a section's first level and
// to the section's top for its last, only upward.
TEST_F(ScrollScriptTest, ScrollingToALevelCentresItsSlot) {
    struct Case {
        int32_t level;
        float y;
    };
    // Level 4 is the first of section 1 (1.2), 8 its last (6), and 23 the last of section 4 (24).
    // Level 503 is (503 - 3) / 5 = section 100, last slot, at 600. Level 2 is one of the three
    // below the sections and leaves the camera at its start.
    for (const Case c : {Case{4, kSlot}, Case{8, kSection}, Case{2, kStartY}, Case{23, 4 * kSection},
                         Case{503, 99 * kSection + 5 * kSlot}}) {
        // Each case needs a fresh map: level 2 comes after level 8, and on the same map the camera
        // would still stand at 6.
        Load();
        script_->InitLevelData(1000);
        script_->SetScrollPositionToLevel(c.level);
        EXPECT_NEAR(CameraY(), c.y, 1e-3f) << c.level;
    }
    // These checks use the map left by the last case, level 503, whose section 100 is now the
    // highest of the four tiles.
    EXPECT_EQ(Indices(config_->ForegroudScrollingWidgets), (std::vector<int32_t>{97, 98, 99, 100}));
    EXPECT_EQ(config_->ForegroudScrollingWidgets.front()->GetTower()->MaxLevelId(), 3 + 5 * 97);
    // A tile's position is the middle of its section: section 97 starts at 96 * 6 = 576, so its
    // tile stands at 579.
    EXPECT_NEAR(config_->ForegroudScrollingWidgets.front()->transform().position().y, 3.0f + 96 * kSection, 1e-2f);
    script_->SetScrollPositionToLevel(4);  // below the view's centre: the map does not scroll down
    EXPECT_NEAR(CameraY(), 99 * kSection + 5 * kSlot, 1e-3f);
}

// A far jump leaves no layer empty: the layers that follow catch up at once.
TEST_F(ScrollScriptTest, AfterAFarJumpEveryLayerShowsItsTilesAtOnce) {
    script_->InitLevelData(5000);
    script_->SetScrollPositionToLevel(5000);
    // A single frame is the point here: level 5000 is in section 1000, and recycling one tile a
    // frame from sections 1 to 4 would take hundreds of frames to get there.
    Frames(1);
    EXPECT_TRUE(AnyTileInView(RenderLayerType::Foregroud));
    EXPECT_TRUE(AnyTileInView(RenderLayerType::Middlegroud));
    EXPECT_TRUE(AnyTileInView(RenderLayerType::Backgroud));
}

TEST_F(ScrollScriptTest, LevelsOffTheMapAreIgnoredWithAWarning) {
    script_->InitLevelData(30);
    // The values are one past the top, one below the first level, and a negative number. Each must
    // leave the camera where it was and name both the level and the map's size in the log.
    for (const int32_t level : {31, 0, -5}) {
        script_->SetScrollPositionToLevel(level);
        EXPECT_NEAR(CameraY(), kStartY, 1e-4f) << level;
        EXPECT_TRUE(Logged("no level " + std::to_string(level) + " to scroll to on a map of 30 levels")) << level;
    }
}

TEST_F(ScrollScriptTest, AMapWithoutLevelsHasEveryTowerAtTheTopAndScrollsNowhere) {
    // InitLevelData has not been called yet, so this asks for a level on a map that still has
    // none.
    script_->SetScrollPositionToLevel(5);
    EXPECT_NEAR(CameraY(), kStartY, 1e-4f);
    for (const auto& tile : config_->ForegroudScrollingWidgets) EXPECT_TRUE(tile->IsReachTopLevel(0));
    script_->InitLevelData(0);
    EXPECT_TRUE(Logged("a map of 0 levels shows no level"));
    script_->InitLevelData(10000000);
    EXPECT_EQ(script_->maxLevelsOfInifinity, ScrollScript::kMaxLevels);
    EXPECT_TRUE(Logged("a map of 10000000 levels is cut to 100000"));
    script_->SetScrollPositionToLevel(100000);  // section 20000, its second slot
    // (100000 - 3) / 5 leaves 19999 full sections and 2 slots, a height of 119996.4. Floats are
    // about 0.008 apart at that size, hence the wider tolerance.
    EXPECT_NEAR(CameraY(), 19999 * kSection + 2 * kSlot, 0.05f);
    Frames(5);
}

// Dragging up the tower recycles the lowest tile of each layer, one a layer a frame, and the
// renumbered towers show the levels of their new index.
TEST_F(ScrollScriptTest, ScrollingRecyclesAtMostOneTileALayerAFrame) {
    script_->InitLevelData(1000);
    // The map starts suspended and would ignore the drag without this call.
    script_->StartScrolling();
    // Holds each layer's indices as of the previous frame, so every comparison covers exactly one
    // frame.
    std::vector<std::vector<int32_t>> before;
    for (int32_t layer = 0; layer < 3; ++layer) before.push_back(Indices(*config_->Layer(layer)));
    platform::Vector2 at{640.0f, 600.0f};
    input_->mouseDown(platform::MouseButton::Left, at);
    Frames(1);
    int moved = 0;
    for (int frame = 0; frame < 120; ++frame) {
        at.y -= 60.0f;  // the finger goes down: the map scrolls up
        input_->mouseMove(at);
        Frames(1);
        for (int32_t layer = 0; layer < 3; ++layer) {
            const auto now = Indices(*config_->Layer(layer));
            int changed = 0;
            // Counts the indices that were not there a frame ago. A recycled tile shows up as one
            // new index, while a mere change of order counts as nothing.
            for (std::size_t i = 0; i < now.size(); ++i) changed += std::count(before[layer].begin(), before[layer].end(), now[i]) ? 0 : 1;
            EXPECT_LE(changed, 1) << "layer " << layer << " frame " << frame;
            moved += layer == 2 ? changed : 0;
            before[layer] = now;
        }
    }
    EXPECT_EQ(script_->direction, ScrollDirection::Up);
    // 120 moves of 60 pixels are 7200 pixels, or 7200 * 0.0075 = 54 units. The bound of 5 is
    // looser than the nine sections this covers.
    EXPECT_GE(moved, 5);  // about 54 units: nine sections
    EXPECT_EQ(config_->ForegroudScrollingWidgets.size(), 4u);
    // The tower must be renumbered together with its tile, or it would show the levels of the
    // section it came from.
    for (const auto& tile : config_->ForegroudScrollingWidgets) EXPECT_EQ(tile->GetTower()->TowerIndex(), tile->widgetIndex);
    const auto indices = Indices(config_->ForegroudScrollingWidgets);
    // The list must stay sorted without gaps, so a tile that moves to the top of the tower must
    // also move to the end of the list.
    for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1);
    EXPECT_TRUE(AnyTileInView(RenderLayerType::Foregroud));
}

TEST_F(ScrollScriptTest, TheTopLevelComesIntoTheMapAndLeavesItOnceEach) {
    int reached = 0, left = 0, scrolled = 0;
    script_->OnScrollReachTopLevel.Add([&reached] { ++reached; });
    script_->OnScrollLeaveTopLevel.Add([&left] { ++left; });
    script_->OnScrolling.Add([&scrolled] { ++scrolled; });
    // 3 + 7 * 5 = 38, so the tower's last level fills the last slot of section 7, whose top is at
    // 42.
    script_->InitLevelData(38);  // the top level is the last of section 7
    script_->StartScrolling();
    // 8000 pixels would be 60 units, well past the top at 42, so the drag also pushes against the
    // upper limit.
    Drag(-40.0f, 200);
    // Lets the coasting after the release die down before the state is checked.
    Frames(60);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(script_->isReachTopLevel);
    EXPECT_GT(scrolled, 0);
    GameObject* cloud = config_->TopCloud.Get();
    EXPECT_TRUE(cloud->activeSelf());
    EXPECT_EQ(camera_->TopLimitBound.Get(), config_->TopLimitBounds.Get());
    EXPECT_EQ(camera_->MaxTopLimitBound.Get(), config_->MaxTopLimitBounds.Get());
    const Tower* top = nullptr;
    for (const auto& tile : config_->ForegroudScrollingWidgets)
        if (tile->GetTower()->TowerIndex() == 7) top = tile->GetTower();
    ASSERT_NE(top, nullptr);
    // Slots count from 0, so slot 4 is the fifth of the tower, the one that holds level 38.
    EXPECT_NEAR(cloud->transform().position().y, top->GetCloudSlotPos(4).y, 1e-3f);
    EXPECT_LE(camera_->ViewSizeMaxY(), config_->MaxTopLimitBounds->bounds().max().y + 1e-3f);
    // The same distance back takes the top level out of the map again, which must switch off the
    // cloud and take the limit off the camera.
    Drag(40.0f, 200);
    Frames(60);
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(script_->isReachTopLevel);
    EXPECT_FALSE(cloud->activeSelf());
    EXPECT_EQ(camera_->TopLimitBound.Get(), nullptr);
    // Going back down must not raise the reach event a second time.
    EXPECT_EQ(reached, 1);
}

TEST_F(ScrollScriptTest, WhileSuspendedTheMapTakesNoDragAndNoClick) {
    script_->InitLevelData(100);
    Drag(-40.0f, 10);
    EXPECT_NEAR(CameraY(), kStartY, 1e-4f);  // suspended from the start
    script_->StartScrolling();
    EXPECT_TRUE(script_->raycaster->enabled());
    Drag(-40.0f, 10);
    // 400 pixels are 3 units; asking for more than 1 leaves room for how the drag begins.
    EXPECT_GT(CameraY(), kStartY + 1.0f);
    script_->StopScrolling();
    EXPECT_FALSE(script_->raycaster->enabled());
    const float y = CameraY();
    Frames(120);  // the coast after the drag ends
    // The height is read again after the coast, since StopScrolling does not promise to halt the
    // camera at once. The next drag is measured against this rested height.
    const float rested = CameraY();
    Drag(-40.0f, 10);
    EXPECT_NEAR(CameraY(), rested, 1e-4f);
    EXPECT_GE(rested, y);
}

TEST_F(ScrollScriptTest, AWheelNotchAwayFromThePlayerScrollsUpTheTower) {
    script_->InitLevelData(100);
    // Level 13 puts the camera at 12, which leaves room below for the downward notches at the end.
    script_->SetScrollPositionToLevel(13);
    script_->StartScrolling();
    const float y = CameraY();
    input_->wheel(1.0f);
    Frames(1);
    // The whole notch is applied within one frame and must not count as a drag.
    EXPECT_NEAR(CameraY() - y, ScrollScript::kWheelPixels * camera_->cameraUnitsPerPixel, 1e-3f);
    EXPECT_FALSE(camera_->isDragging);
    input_->wheel(-2.0f);
    Frames(1);
    EXPECT_EQ(script_->direction, ScrollDirection::Down);
}

TEST_F(ScrollScriptTest, AClickOnAPlayableButtonReachesItsListener) {
    script_->InitLevelData(100);
    script_->StartScrolling();
    LevelEntry* first = GameObject::Find("Map")->FindChild("Ground")->GetComponent<Tower>()->LevelEntries()[0];
    first->SetLevelEntryInfo({1, 1, 0, false});
    int clicks = 0;
    first->AddClickListener([&clicks] { ++clicks; });
    // The click point is worked out from the button's world position, so the test does not depend
    // on where the button lies on the screen.
    const platform::Vector3 at = camera_->viewCamera->WorldToScreenPoint(first->transform().position());
    input_->mouseDown(platform::MouseButton::Left, {at.x, at.y});
    Frames(1);
    input_->mouseUp(platform::MouseButton::Left, {at.x, at.y});
    Frames(1);
    EXPECT_EQ(clicks, 1);
}

// Maps built from broken settings warn and keep running.
class BrokenMapTest : public map_test::MapFixture {
protected:
    // Builds a small map from the given InfinityLevelConfig fields. Without withCamera the camera
    // still exists and is listed in renderCameras; only the scrollCamera reference is left out.
    ScrollScript* Build(const nlohmann::json& config, bool withCamera = true) {
        nlohmann::json camera = {{"name", "Camera"},
                                 {"components", {{{"type", "Camera"}}, {{"type", "RenderCamera"}}}}};
        nlohmann::json scroll = {{"type", "ScrollScript"}, {"fields", {{"renderCameras", {"Camera"}}}}};
        if (withCamera) scroll["fields"]["scrollCamera"] = "Camera";
        // A tile with a width but no height, for the case where a section's size cannot be used
        // for stacking.
        nlohmann::json flat = {{"name", "Flat"}, {"components", {{{"type", "BoxBounds"}, {"fields", {{"size", {9.6, 0}}}}},
                                                                  {{"type", "ScrollingWidget"}}}}};
        nlohmann::json map = {{"name", "Map"},
                              {"components", {scroll, {{"type", "InfinityLevelConfig"}, {"fields", config}}}},
                              {"children", {camera, flat}}};
        auto* object = engine_.scenes().Instantiate(map);
        Frames(2);
        return object->GetComponent<ScrollScript>();
    }
};

TEST_F(BrokenMapTest, WithoutAScrollCameraTheMapSaysSoAndDoesNothing) {
    ScrollScript* script = Build(nlohmann::json::object(), false);
    EXPECT_TRUE(Logged("miss scroll camera, please assign"));
    EXPECT_EQ(script->ScrollCamera(), nullptr);
    // Starting and running frames without a scroll camera must do no harm; reaching the end of the
    // test is the check.
    script->StartScrolling();
    Frames(3);
}

TEST_F(BrokenMapTest, EmptyListsAndTilesWithoutHeightLeaveAMapThatRuns) {
    // Each layer fails in its own way: the background has values of the wrong type, the middle has
    // a tile without height and a name that matches nothing, and the foreground has a good
    // template with a count of 0.
    ScrollScript* script = Build({{"BackrgoudScrollingWidgets", {{"template", 5}, {"count", "three"}}},
                                  {"MiddlegroudScrollingWidgets", {"Flat", "Missing"}},
                                  {"ForegroudScrollingWidgets", {{"template", "map_tower"}, {"count", 0}}}});
    EXPECT_TRUE(Logged("the background layer names no template or no tiles"));
    EXPECT_TRUE(Logged("the background layer has no tiles"));
    EXPECT_TRUE(Logged("middle tile \"Missing\" is missing"));
    EXPECT_TRUE(Logged("middle tile Flat has no height"));
    EXPECT_TRUE(Logged("the foreground layer names no template or no tiles"));
    // The map's usual calls must still run on what is left; no result is checked beyond that.
    script->InitLevelData(50);
    script->SetScrollPositionToLevel(20);
    script->StartScrolling();
    Frames(3);
}

TEST_F(BrokenMapTest, ALayerAsksForAtMostSixtyFourTiles) {
    // The count is cut to 64 instead of refused, so the layer still gets tiles and the log gives
    // both numbers.
    ScrollScript* script = Build({{"ForegroudScrollingWidgets", {{"template", "map_tower"}, {"count", 1000000}}}});
    EXPECT_EQ(script->levelConfig->ForegroudScrollingWidgets.size(), 64u);
    EXPECT_TRUE(Logged("asks for 1000000 tiles; it gets 64"));
}

}  // namespace
