#include "platform/render/DrawList.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Submission {
    std::string name;
    int32_t sortingLayer;
    int32_t order;
    std::optional<SortingGroupKey> group;
};

std::vector<std::string> sortedNames(const std::vector<Submission>& submissions) {
    DrawList list;
    for (const auto& s : submissions) {
        SpriteDraw draw;
        draw.sprite = testing::solidSprite(s.name, 4, 4, Color{});
        draw.sorting.sortingLayer = s.sortingLayer;
        draw.sorting.orderInLayer = s.order;
        draw.sorting.group = s.group;
        list.submit(draw);
    }
    RenderFrame frame;
    list.takeSorted(frame, {CameraView{}}, {100, 100});
    std::vector<std::string> names;
    for (const auto& command : frame.commands) {
        names.emplace_back(command.name);
    }
    return names;
}

TEST(DrawListTest, SortsByLayerThenOrderAndKeepsSubmissionOrderOnTies) {
    EXPECT_EQ(sortedNames({{"top-layer", 2, -500, {}},
                           {"a", 0, 5, {}},
                           {"b", 0, -3, {}},
                           {"tie1", 0, 0, {}},
                           {"mid-layer", 1, -1000, {}},
                           {"tie2", 0, 0, {}},
                           {"tie3", 0, 0, {}}}),
              (std::vector<std::string>{"b", "tie1", "tie2", "tie3", "a", "mid-layer", "top-layer"}));
}

// One list serves frame after frame and keeps the last order while the draws sort the same; a
// change of order, of group or of the number of draws is sorted afresh in the frame it happens.
TEST(DrawListTest, EachFrameIsSortedByItsOwnDrawsWhateverTheFrameBeforeHeld) {
    DrawList list;
    RenderFrame frame;
    const auto drawFrame = [&](const std::vector<Submission>& submissions) {
        for (const auto& s : submissions) {
            SpriteDraw draw;
            draw.sprite = testing::solidSprite(s.name, 4, 4, Color{});
            draw.sorting.orderInLayer = s.order;
            draw.sorting.group = s.group;
            list.submit(draw);
        }
        list.takeSorted(frame, {CameraView{}}, {100, 100});
        std::vector<std::string> names;
        for (const auto& command : frame.commands) names.emplace_back(command.name);
        return names;
    };
    const std::vector<std::string> sorted{"b", "a"};
    EXPECT_EQ(drawFrame({{"a", 0, 5, {}}, {"b", 0, 1, {}}}), sorted);
    EXPECT_EQ(drawFrame({{"a", 0, 5, {}}, {"b", 0, 1, {}}}), sorted);
    EXPECT_EQ(drawFrame({{"a", 0, 0, {}}, {"b", 0, 1, {}}}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(drawFrame({{"a", 0, 5, {}}, {"b", 0, 1, {}}, {"c", 0, 3, {}}}), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(drawFrame({{"a", 0, 5, SortingGroupKey{1, 0, -1}}, {"b", 0, 1, {}}, {"c", 0, 3, {}}}),
              (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(drawFrame({{"a", 0, 5, {}}, {"b", 0, 1, {}}}), sorted);
}

TEST(DrawListTest, SortingGroupSortsAsOneUnitAtItsOwnOrder) {
    const SortingGroupKey group{7, 0, 10};
    // Members carry large own orders; outside the group they would sort after "above";
    // inside, they sort among themselves and stay together at the group's order 10.
    EXPECT_EQ(sortedNames({{"member-high", 0, 500, group},
                           {"below", 0, 5, {}},
                           {"above", 0, 20, {}},
                           {"member-low", 0, -500, group},
                           {"same-order-later", 0, 10, {}},
                           {"member-mid", 0, 0, group}}),
              (std::vector<std::string>{"below", "member-low", "member-mid", "member-high", "same-order-later",
                                        "above"}));
}

TEST(DrawListTest, EachCameraDrawsInDepthOrderWhatItsMaskSees) {
    DrawList list;
    SpriteDraw world;
    world.sprite = testing::solidSprite("world", 4, 4, Color{});
    SpriteDraw ui = world;
    ui.sprite = testing::solidSprite("ui", 4, 4, Color{});
    ui.sorting.layer = 5;
    list.submit(ui);
    list.submit(world);

    CameraView uiCamera;
    uiCamera.depth = 10;
    uiCamera.cullingMask = Layers::maskOf(5);
    CameraView mainCamera;
    mainCamera.depth = -1;
    mainCamera.cullingMask = ~Layers::maskOf(5);
    CameraView everything;
    everything.depth = 0;

    RenderFrame frame;
    list.takeSorted(frame, {uiCamera, mainCamera, everything}, {100, 100});
    ASSERT_EQ(frame.cameras.size(), 3u);
    EXPECT_EQ(frame.cameras[0].depth, -1);
    std::vector<std::pair<int32_t, std::string>> drawn;
    for (const auto& command : frame.commands) {
        drawn.emplace_back(command.camera, command.name);
    }
    EXPECT_EQ(drawn, (std::vector<std::pair<int32_t, std::string>>{{0, "world"}, {1, "ui"}, {1, "world"}, {2, "ui"}}));
}

// Draws that came in drawing order go to the frame whole when one camera alone sees them; they
// are that camera's however many others the frame has, and draws no camera sees are left out.
TEST(DrawListTest, DrawsInOrderAreTheOnlyCameraThatSeesThem) {
    CameraView world;
    world.depth = -1;
    CameraView overlay;
    overlay.screenOverlay = 9;
    CameraView sideView;
    sideView.depth = 2;
    sideView.cullingMask = Layers::maskOf(5);
    struct Case {
        std::vector<CameraView> cameras;
        uint64_t overlay;
        int32_t layer;
        std::vector<int32_t> cameraOfEachDraw;
    };
    const std::vector<Case> cases{
        {{overlay, world}, 9, 0, {1, 1, 1}},                  // the second camera by depth
        {{world, sideView, overlay}, 0, 0, {0, 0, 0}},
        {{world, sideView, overlay}, 0, 5, {0, 0, 0, 2, 2, 2}},  // two cameras see them
        {{world, sideView}, 9, 0, {}},                        // no camera does
        {{sideView}, 0, 0, {}},
    };
    DrawList list;
    RenderFrame frame;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            MeshDraw draw;
            draw.mesh = std::make_shared<MeshData>(MeshData{{{}, {}, {}}, {0, 1, 2}});
            draw.sorting.screenOverlay = c.overlay;
            draw.sorting.layer = c.layer;
            list.submit(draw);
        }
        list.takeSorted(frame, c.cameras, {100, 100});
        std::vector<int32_t> cameraOfEachDraw;
        for (const DrawCommand& command : frame.commands) cameraOfEachDraw.push_back(command.camera);
        EXPECT_EQ(cameraOfEachDraw, c.cameraOfEachDraw) << "overlay " << c.overlay << ", layer " << c.layer;
    }
}

// A frame mostly holds what the frame before held, in the same order. Whether it repeats those
// holds, holds fewer, more or others, each frame keeps alive exactly what its draws point at once
// their owners let go, and lets go of the rest when the next frame replaces it.
TEST(DrawListTest, AFrameHoldsWhatItsDrawsPointAtAndNothingElse) {
    std::map<std::string, std::shared_ptr<const Sprite>> owners;
    std::map<std::string, std::weak_ptr<const Sprite>> sprites;
    for (const std::string name : {"a", "b", "c", "d"}) sprites[name] = owners[name] = testing::solidSprite(name, 4, 4, Color{});

    DrawList list;
    RenderFrame frame;
    const auto drawFrame = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            SpriteDraw draw;
            draw.sprite = sprites[name].lock();
            EXPECT_TRUE(draw.sprite) << name << " let go of while a frame drew it";
            list.submit(draw);
        }
        owners.clear();  // from the first frame on, only the frames hold the sprites
        list.takeSorted(frame, {CameraView{}}, {100, 100});
        std::vector<std::string> drawn, alive;
        for (const DrawCommand& command : frame.commands) drawn.push_back(command.sprite->name());
        EXPECT_EQ(drawn, names);
        for (const auto& [name, sprite] : sprites)
            if (!sprite.expired()) alive.push_back(name);
        return alive;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(drawFrame({"a", "b", "c", "d"}), (Names{"a", "b", "c", "d"}));
    EXPECT_EQ(drawFrame({"a", "b", "c", "d"}), (Names{"a", "b", "c", "d"}));  // the same holds
    EXPECT_EQ(drawFrame({"a", "b", "d"}), (Names{"a", "b", "d"}));            // fewer
    EXPECT_EQ(drawFrame({"a", "b"}), (Names{"a", "b"}));                      // the first ones
    EXPECT_EQ(drawFrame({"a", "b", "a", "b"}), (Names{"a", "b"}));            // repeats within the frame
    EXPECT_EQ(drawFrame({"b", "a"}), (Names{"a", "b"}));                      // others at each place
    EXPECT_EQ(drawFrame({"b"}), (Names{"b"}));
    EXPECT_EQ(drawFrame({}), (Names{}));
}

TEST(DrawListTest, RecordsWorldRectColourAndMirroring) {
    DrawList list;
    SpriteDraw draw;
    draw.sprite = testing::solidSprite("piece", 100, 50, Color{});
    draw.position = {2.0f, 3.0f, 0.0f};
    draw.scale = {-2.0f, 1.0f};
    draw.color = {1.0f, 0.0f, 0.0f, 0.5f};
    list.submit(draw);
    SpriteDraw tiled = draw;
    tiled.scale = {1.0f, 1.0f};
    tiled.drawMode = SpriteDrawMode::Tiled;
    tiled.size = {3.0f, 2.0f};
    list.submit(tiled);

    const auto& commands = list.submitted();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].worldRect, (Rect{1.0f, 2.75f, 2.0f, 0.5f}));
    EXPECT_TRUE(commands[0].flipX);
    EXPECT_EQ(commands[0].color, draw.color);
    EXPECT_EQ(commands[1].worldRect, (Rect{0.5f, 2.0f, 3.0f, 2.0f}));
    EXPECT_EQ(commands[1].tileSize, (Vector2{1.0f, 0.5f}));
}

}  // namespace
}  // namespace platform
