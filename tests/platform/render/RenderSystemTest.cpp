/*
 * Runs whole frames through a real engine with headless input and render backends, and takes the
 * names in the last frame's command list as the drawing order. Tests build their objects from JSON
 * or in code, step the engine, then read that list; a change to an object shows there only after
 * another step. Most of them pin down how sorting layers, orders and sorting groups combine,
 * including nested, disabled and doubled groups. One follows a touch from the fake input backend
 * into a component's Update and through the main camera into world space.
 */
#include "platform/render/components/RenderSystem.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/SortingGroup.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/render/components/TextRenderer.h"

#include "platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Reads the touches in Update, after the input phase of the same frame.
class TouchReader : public Component {
public:
    std::vector<TouchPhase> seen;
    std::vector<Vector3> worldPoints;

protected:
    void Update() override {
        const Input* input = Input::Of(engine());
        for (const Touch& touch : input->touches()) {
            seen.push_back(touch.phase);
            // Depth 10 puts the point on the z 0 plane for a camera at z -10. This needs an active
            // main camera while touches arrive, since Camera::main() is null without one.
            worldPoints.push_back(Camera::main()->ScreenToWorldPoint({touch.position.x, touch.position.y, 10.0f}));
        }
    }
};

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() {
        auto inputBackend = std::make_unique<HeadlessInputBackend>(400, 200);
        // Taken before the move below empties the unique_ptr. The tests feed touches through this
        // pointer but do not own the backend.
        fakeInput = inputBackend.get();
        Input::Install(engine, std::move(inputBackend));
        render = RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(400, 200));
    }

    // Copies the names into strings, so a result stays valid when a later step replaces the frame.
    std::vector<std::string> drawnNames() const {
        std::vector<std::string> names;
        for (const auto& command : render->renderer().lastFrame().commands) {
            names.emplace_back(command.name);
        }
        return names;
    }

    Engine engine;
    HeadlessInputBackend* fakeInput = nullptr;
    RenderSystem* render = nullptr;
};

TEST_F(RenderSystemTest, SceneFileBuildsCameraAndRenderersThatDrawInSortedOrder) {
    // Added before the scene refers to it by name. The new layer ranks after the default one, so
    // "spark" draws last in spite of its order of -50.
    render->renderer().sortingLayers().add("Effects");
    // Knows one sprite only. For the other names it returns null, and the render system falls back
    // to a placeholder image.
    render->SetSpriteResolver([](const std::string& name) -> std::shared_ptr<const Sprite> {
        return name == "board_bg" ? testing::solidSprite(name, 100, 100, Color{}) : nullptr;
    });
    // -513 is ~512, every bit but bit 9, so this camera skips the "indicator" object on layer 9.
    engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "Main Camera",
        "transform": {"position": [0, 0, -10]},
        "components": [{"type": "Camera", "fields": {"main": true, "orthographicSize": 2, "cullingMask": -513}}]})"));
    engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "board", "children": [
        {"name": "fx", "components": [{"type": "SpriteRenderer",
            "fields": {"sprite": "spark", "sortingLayer": "Effects", "sortingOrder": -50}}]},
        {"name": "bg", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "board_bg", "sortingOrder": 3}}]},
        {"name": "piece", "components": [{"type": "SortingGroup", "fields": {"sortingOrder": 2}}], "children": [
            {"name": "sign", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sign", "sortingOrder": 9}}]},
            {"name": "body", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "body", "sortingOrder": -9}}]}]},
        {"name": "label", "components": [{"type": "TextRenderer", "fields": {"text": "12", "sortingOrder": 3}}]},
        {"name": "indicator", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "arrow", "layer": 9}}]}]})"));

    engine.step(kDt);
    // The group sorts as one unit at 2, ahead of the two draws at 3, with "body" (-9) before
    // "sign" (9) inside it. The background and the label tie at 3 and keep the order of the
    // children.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"body", "sign", "board_bg", "12", "spark"}));
    const auto& frame = render->renderer().lastFrame();
    EXPECT_EQ(frame.commands[2].sprite->pixelsPerUnit(), 100.0f);  // the resolver's art
    EXPECT_EQ(frame.commands[0].sprite->texture()->name(), "placeholder:body");

    // A disabled group no longer holds its members together; a destroyed renderer stops drawing.
    GameObject* piece = GameObject::Find("board/piece");
    ASSERT_NE(piece, nullptr);
    piece->GetComponent<SortingGroup>()->SetEnabled(false);
    Object::Destroy(GameObject::Find("board/label"));
    engine.step(kDt);
    // The former members now sort by their own orders against the rest: -9, then the background's
    // 3, then 9.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"body", "board_bg", "sign", "spark"}));
}

// A world text's character size scales its drawn block on top of its font size; sizes that are no
// size are refused.
TEST_F(RenderSystemTest, AWorldTextsCharacterSizeScalesItsDrawnText) {
    GameObject* eye = GameObject::Create("camera");
    eye->transform().SetLocalPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetMain(true);
    engine.scenes().Instantiate(nlohmann::json::parse(R"({"name": "labels", "children": [
        {"name": "plain", "components": [{"type": "TextRenderer", "fields": {"text": "12"}}]},
        {"name": "small", "components": [{"type": "TextRenderer", "fields": {"text": "34", "characterSize": 0.5}}]}]})"));
    auto* small = GameObject::Find("labels/small")->GetComponent<TextRenderer>();
    // NaN needs its own case because it compares false with everything, so a plain "not above zero
    // means refuse" test and a "zero or less" test treat it differently. After each refusal the
    // old size of 0.5 stands.
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        small->SetCharacterSize(bad);
        EXPECT_FLOAT_EQ(small->characterSize(), 0.5f);
    }
    engine.step(kDt);
    const auto& commands = render->renderer().lastFrame().commands;
    ASSERT_EQ(commands.size(), 2u);
    // Told apart by their text, so the check does not depend on which label is drawn first.
    const auto& plain = commands[0].name == "12" ? commands[0] : commands[1];
    const auto& half = commands[0].name == "12" ? commands[1] : commands[0];
    // Guards the ratio below: two blocks of height 0 would pass it, since half of 0 is 0.
    EXPECT_GT(plain.worldRect.height, 0.0f);
    EXPECT_NEAR(half.worldRect.height, plain.worldRect.height * 0.5f, 1e-4f);
}

// A renderer type of the game's own draws like its base; of two sorting groups on one object only
// the first counts, so a disabled first one leaves the object's renderers to the parent's group.
class ShadedSprite : public SpriteRenderer {};

TEST_F(RenderSystemTest, DerivedRenderersDrawAndOnlyTheFirstSortingGroupOfAnObjectCounts) {
    GameObject* eye = GameObject::Create("camera");
    eye->transform().SetLocalPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetMain(true);
    GameObject* outer = GameObject::Create("outer");
    outer->AddComponent<SortingGroup>()->SetSortingOrder(5);
    GameObject* inner = GameObject::Create("inner", outer);
    inner->AddComponent<SortingGroup>()->SetEnabled(false);
    // Has no effect, as it is the object's second group. If it counted, "a" would sort at -5 and
    // draw first.
    inner->AddComponent<SortingGroup>()->SetSortingOrder(-5);
    GameObject::Create("a", inner)->AddComponent<ShadedSprite>()->SetSprite(render->FindSprite("a"));
    auto* b = GameObject::Create("b")->AddComponent<SpriteRenderer>();
    b->SetSprite(render->FindSprite("b"));
    // Lies between the possible outcomes: "a" has order 0 of its own and would draw before this
    // one if no group held it, but the outer group moves it to 5.
    b->SetSortingOrder(1);

    engine.step(kDt);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"b", "a"}));
}

// A group reaches renderers deep below it, past inactive branches, and a group inside it takes
// over its own subtree only (the nearest group counts); a renderer's changed order sorts in the
// next frame.
TEST_F(RenderSystemTest, GroupsReachDeepDescendantsAndAChangedOrderSortsInTheNextFrame) {
    GameObject* eye = GameObject::Create("camera");
    eye->transform().SetLocalPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetMain(true);
    // Makes an object with a sprite named after it; a null parent puts it at the root of the
    // scene, outside the groups.
    const auto sprite = [this](const std::string& name, GameObject* parent, int32_t order) {
        auto* renderer = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
        renderer->SetSprite(render->FindSprite(name));
        renderer->SetSortingOrder(order);
        return renderer;
    };
    GameObject* group = GameObject::Create("group");
    group->AddComponent<SortingGroup>()->SetSortingOrder(5);
    GameObject* hidden = GameObject::Create("hidden", group);
    sprite("under", hidden, 0);
    hidden->SetActive(false);
    // The order of -100 would bring this sprite to the very front of the list if the group two
    // levels up did not reach it.
    sprite("deep", GameObject::Create("d2", GameObject::Create("d1", group)), -100);
    GameObject* inner = GameObject::Create("inner", group);
    inner->AddComponent<SortingGroup>()->SetSortingOrder(1);
    sprite("in", GameObject::Create("i1", inner), 0);
    sprite("tail", group, 0);  // after the inner group's subtree: the outer group's again
    SpriteRenderer* c = sprite("c", nullptr, 1);
    sprite("after", nullptr, 3);

    engine.step(kDt);
    // The inner group sorts at its own 1, not inside the outer group's 5. There "in" ties with "c"
    // and goes first; "after" follows at 3, then the outer group with "deep" (-100) before "tail"
    // (0). "under" is missing because its branch is inactive.
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"in", "c", "after", "deep", "tail"}));
    // A frame with nothing changed must give the same order again.
    engine.step(kDt);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"in", "c", "after", "deep", "tail"}));
    // Moves "c" from 1 past the outer group's 5, so it goes from second place to last.
    c->SetSortingOrder(10);
    engine.step(kDt);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"in", "after", "deep", "tail", "c"}));
}

TEST_F(RenderSystemTest, InputRunsFirstInTheFrameAndMainCameraConvertsTouches) {
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->transform().SetPosition({5.0f, 1.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);
    camera->SetOrthographicSize(1.0f);  // 100 pixels per unit on a 200-pixel-high screen
    auto* reader = GameObject::Create("reader")->AddComponent<TouchReader>();

    fakeInput->touchDown(1, {300.0f, 150.0f});
    // The touch must be seen in this very step; if Update ran before the input phase, it would
    // arrive a frame late.
    engine.step(kDt);
    fakeInput->touchUp(1, {300.0f, 150.0f});
    engine.step(kDt);
    // No touch is left by now: the ended one was reported in a single frame, so the reader's list
    // stays at two entries.
    engine.step(kDt);

    EXPECT_EQ(reader->seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    ASSERT_EQ(reader->worldPoints.size(), 2u);
    // The screen centre (200, 100) shows the camera's (5, 1). The touch is 100 pixels right and 50
    // up from it, which is 1 and 0.5 units.
    EXPECT_FLOAT_EQ(reader->worldPoints[0].x, 6.0f);
    EXPECT_FLOAT_EQ(reader->worldPoints[0].y, 1.5f);
    EXPECT_FLOAT_EQ(reader->worldPoints[0].z, 0.0f);
    EXPECT_EQ(Camera::main(), camera);
    // Takes effect at once, with no step in between: an inactive camera is no longer the main one.
    cameraObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace platform
