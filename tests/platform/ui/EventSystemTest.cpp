/*
 * Checks which objects receive pointer events, and in what order, for overlapping UI, canvas
 * groups, drags, world objects, world canvases, parents and touches. Listen makes an object append
 * entries such as "front:down" to the shared log, and the tests compare that log with the exact
 * sequence expected. The pointer keeps its position between calls, so hover left over from one
 * click shows up as an exit in the next; tests clear or filter the log where that would get in the
 * way.
 */
#include "UITestSupport.h"

#include "platform/render/components/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/ExecuteEvents.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventSystemTest : public UITest {};

TEST_F(EventSystemTest, ClickGoesToTheTopmostObjectUnderThePointer) {
    GameObject* back = Box("back", 100, 100, 100, 100);
    GameObject* front = Box("front", 130, 100, 100, 100);  // later sibling: drawn on top
    Listen(back);
    Listen(front);

    // The front box spans x 80 to 180, so the second click at 60 misses it. Leaving it logs its
    // exit before the back box gets its enter.
    Click(150, 100);  // inside both
    Click(60, 100);   // inside the back one only

    EXPECT_THAT(log, ElementsAre("front:enter", "front:down", "front:up", "front:click", "front:exit", "back:enter",
                                 "back:down", "back:up", "back:click"));
}

TEST_F(EventSystemTest, ABlockingCanvasGroupStopsTheClickAndANonBlockingOneLetsItThrough) {
    GameObject* button = Box("button", 100, 100, 80, 40);
    int clicks = 0;
    button->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    GameObject* panel = Box("panel", 100, 100, 200, 200);
    // The panel is a later sibling and covers the whole button. It takes the click although it has
    // no click handler, and the pointer still counts as over the UI.
    auto* group = panel->AddComponent<CanvasGroup>();

    Click(100, 100);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events->IsPointerOverGameObject());

    group->SetBlocksRaycasts(false);
    Click(100, 100);
    EXPECT_EQ(clicks, 1);

    // A group that is not interactable keeps its buttons from clicking.
    button->AddComponent<CanvasGroup>()->SetInteractable(false);
    Click(100, 100);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragThresholdSeparatesAClickFromADrag) {
    struct Case {
        float moveBy;
        std::vector<std::string> expected;
    };
    // A move of 5 stays under the default threshold and ends in a click. A move of 15 passes it:
    // the drag begins and reports its first movement, the click is lost, and the up comes before
    // endDrag.
    const std::vector<Case> cases{
        {5.0f, {"box:down", "box:up", "box:click"}},
        {15.0f, {"box:down", "box:beginDrag", "box:drag", "box:up", "box:endDrag"}},
    };
    GameObject* box = Box("box", 200, 150, 200, 200);
    Listen(box);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moveBy);
        log.clear();
        Press(200, 150);
        MoveTo(200 + c.moveBy, 150);
        Release(200 + c.moveBy, 150);
        // Hover entries are dropped because they depend on the case order: the first case enters
        // the box, while the second starts with the pointer already over it.
        std::erase_if(log, [](const std::string& e) { return e.ends_with("enter") || e.ends_with("exit"); });
        EXPECT_EQ(log, c.expected);
    }
    // A larger threshold turns the same 15 pixels back into a click.
    events->SetPixelDragThreshold(20);
    log.clear();
    Press(200, 150);
    MoveTo(215, 150);
    Release(215, 150);
    EXPECT_THAT(log, ElementsAre("box:down", "box:up", "box:click"));
}

TEST_F(EventSystemTest, ADragOutOfAButtonInsideAScrollingParentCancelsTheClick) {
    // The parent takes drags, the child takes clicks: once the drag starts the child's press ends.
    GameObject* list = Box("list", 200, 150, 300, 200);
    GameObject* item = Box("item", 0, 0, 100, 50, list);
    auto* listListener = Listen(list);
    listListener->onDown.RemoveAllListeners();
    int clicks = 0;
    item->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    // The item spans y 125 to 175, so moving to 180 leaves it but stays inside the list, which
    // reaches up to 250. The 30 pixels also pass the default drag threshold.
    Press(200, 150);
    MoveTo(200, 180);
    Release(200, 180);
    EXPECT_EQ(clicks, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "list:endDrag"), log.end());
}

TEST_F(EventSystemTest, PointerOverUiIsFalseOverEmptyScreenAndForWorldObjects) {
    Box("panel", 50, 50, 60, 60);
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);
    cameraObject->AddComponent<WorldRaycaster>();
    GameObject* house = GameObject::Create("house");
    house->transform().SetPosition({2.0f, 0.0f, 0.0f});
    house->AddComponent<WorldHitArea>()->size = {1.0f, 1.0f};
    Listen(house);

    MoveTo(50, 50);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    // Projecting the house's own position gives the pixel to click, so the test needs no screen
    // coordinates worked out by hand.
    const Vector3 screen = camera->WorldToScreenPoint({2.0f, 0.0f, 0.0f});
    Click(screen.x, screen.y);
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_THAT(log, ElementsAre("house:enter", "house:down", "house:up", "house:click"));

    // An object on a layer outside the raycaster's event mask is not hit.
    log.clear();
    house->SetLayer(2);
    // The mask leaves out layer 2 alone. The house can no longer be hit, so all it hears is the
    // exit from the hover it still had.
    cameraObject->GetComponent<WorldRaycaster>()->eventMask = ~Layers::maskOf(2);
    Click(screen.x, screen.y);
    EXPECT_THAT(log, ElementsAre("house:exit"));
    house->SetLayer(0);

    // UI over a world object takes the pointer first.
    Click(screen.x, screen.y);
    // The click above puts the pointer back on the house; clearing the log afterwards leaves just
    // what the cover causes.
    log.clear();
    Box("cover", screen.x, screen.y, 40, 40);
    Click(screen.x, screen.y);
    EXPECT_THAT(log, ElementsAre("house:exit"));
}

TEST_F(EventSystemTest, AWorldCanvasIsDrawnByTheWorldCameraAndHitThroughIt) {
    GameObject* cameraObject = GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetMain(true);
    GameObject* label = GameObject::Create("WorldCanvas");
    label->transform().SetPosition({2.0f, 1.0f, 0.0f});
    auto* worldCanvas = label->AddComponent<Canvas>();
    worldCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
    label->AddComponent<GraphicRaycaster>();
    RectOf(*label).SetSizeDelta({2.0f, 1.0f});  // world units
    GameObject* sign = GameObject::Create("sign", label);
    // Anchors from corner to corner with no size delta give the sign the canvas's own rectangle: 2
    // by 1 around (2, 1), so x 1 to 3 and y 0.5 to 1.5 in world units.
    RectOf(*sign).SetAnchors({0, 0}, {1, 1});
    RectOf(*sign).SetSizeDelta({0, 0});
    sign->AddComponent<Image>();
    Listen(sign);
    engine.step(kDt);

    const auto& frame = render->renderer().lastFrame();
    const auto drawn = std::find_if(frame.commands.begin(), frame.commands.end(),
                                    [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::Mesh; });
    // Ends the test if no mesh was drawn, because the lines below dereference the iterator.
    ASSERT_NE(drawn, frame.commands.end());
    EXPECT_EQ(frame.cameras[static_cast<size_t>(drawn->camera)].screenOverlay, 0u);  // a world camera
    EXPECT_FLOAT_EQ(drawn->worldRect.x, 1.0f);
    EXPECT_FLOAT_EQ(drawn->worldRect.width, 2.0f);

    const Vector3 screen = camera->WorldToScreenPoint({2.5f, 1.2f, 0.0f});
    Click(screen.x, screen.y);
    EXPECT_THAT(log, ElementsAre("sign:enter", "sign:down", "sign:up", "sign:click"));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandlingParentAndCanBeSentToAnotherObject) {
    GameObject* parent = Box("parent", 200, 150, 200, 200);
    GameObject* child = Box("child", 0, 0, 50, 50, parent);
    auto* parentListener = Listen(parent);
    parentListener->onEnter.RemoveAllListeners();
    parentListener->onExit.RemoveAllListeners();
    Click(200, 150);  // on the child, which handles nothing
    EXPECT_THAT(log, ElementsAre("parent:down", "parent:up", "parent:click"));

    log.clear();
    PointerEventData data;
    // Execute tries just the object it is given, so it fails on the child. ExecuteHierarchy climbs
    // from the child and returns the object that handled the event. Three calls therefore log two
    // clicks.
    EXPECT_TRUE(ExecuteEvents::Execute<IPointerClickHandler>(parent, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); }));
    EXPECT_FALSE(ExecuteEvents::Execute<IPointerClickHandler>(child, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); }));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(child, [&data](IPointerClickHandler& h) { h.OnPointerClick(data); }),
              parent);
    EXPECT_THAT(log, ElementsAre("parent:click", "parent:click"));
}

TEST_F(EventSystemTest, HoverEntersAndLeavesEveryObjectOfTheChainOnce) {
    GameObject* outer = Box("outer", 200, 150, 200, 200);
    GameObject* inner = Box("inner", 0, 0, 50, 50, outer);
    Listen(outer);
    Listen(inner);
    // The inner box covers x 175 to 225 within the outer's 100 to 300. Moving into it must not
    // exit the outer one, and leaving both exits the child before its parent.
    MoveTo(120, 150);  // outer only
    MoveTo(200, 150);  // into inner, still inside outer
    MoveTo(390, 290);  // out of both
    EXPECT_THAT(log, ElementsAre("outer:enter", "inner:enter", "inner:exit", "outer:exit"));
}

TEST_F(EventSystemTest, TouchPointersEnterAtThePressAndLeaveAtTheRelease) {
    Input::Of(engine)->setSimulateTouchWithMouse(false);
    GameObject* box = Box("box", 100, 100, 100, 100);
    Listen(box);
    // Down and up fall in separate frames. The enter comes with the press, and the exit follows
    // the click at the release, after which pointer 3 is over nothing.
    input->touchDown(3, {100, 100});
    engine.step(kDt);
    input->touchUp(3, {100, 100});
    engine.step(kDt);
    EXPECT_THAT(log, ElementsAre("box:enter", "box:down", "box:up", "box:click", "box:exit"));
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
}

}  // namespace
}  // namespace platform
