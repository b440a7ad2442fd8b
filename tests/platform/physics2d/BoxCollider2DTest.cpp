/*
 * Checks a box collider from its geometry up to the clicks it receives. The first two tests
 * compare its world bounds with numbers worked out by hand and with the bounds of a sprite. The
 * last one builds a whole scene, with input, camera, raycaster and event system, and steps the
 * engine so that a mouse press travels through to a listener on the box's object.
 */
#include "platform/physics2d/Collider2D.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/render/headless/HeadlessRenderBackend.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/PointerListener.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(BoxCollider2DTest, ItsWorldBoundsFollowTheObjectsPlacementScaleAndOffset) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
    parent->transform().SetLocalScale({2.0f, 3.0f, 1.0f});
    GameObject* child = GameObject::Create("box", parent);
    child->transform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    auto* box = child->AddComponent<BoxCollider2D>();
    box->size = {2.0f, 1.0f};
    box->offset = {0.5f, 0.0f};
    const Bounds bounds = box->bounds();
    // The parent's scale applies to the child's position, offset and size alike. For y that gives
    // 0 + (1 + 0) * 3 = 3. The half sizes are 2 * 2 / 2 = 2 and 1 * 3 / 2 = 1.5.
    EXPECT_FLOAT_EQ(bounds.center.x, 13.0f);  // 10 + (1 + 0.5) * 2
    EXPECT_FLOAT_EQ(bounds.center.y, 3.0f);
    EXPECT_FLOAT_EQ(bounds.extents.x, 2.0f);
    EXPECT_FLOAT_EQ(bounds.extents.y, 1.5f);
    // The box spans 11 to 15 in x and 1.5 to 4.5 in y, so the two points lie just inside and just
    // outside.
    EXPECT_TRUE(bounds.Contains2D({14.9f, 4.4f}));
    EXPECT_FALSE(bounds.Contains2D({15.1f, 3.0f}));

    child->transform().SetLocalRotation(90.0f);  // a turned box: the axis-aligned box around it
    const Bounds turned = box->bounds();
    EXPECT_NEAR(turned.extents.x, 1.0f, 1e-4f);  // its height of 1 along x, scaled by 2
    // The width of 2 now runs along y, where the parent scales by 3: 2 * 3 / 2 = 3.
    EXPECT_NEAR(turned.extents.y, 3.0f, 1e-4f);
}

TEST(BoxCollider2DTest, ItFitsTheSpriteOnItsObject) {
    Engine engine;
    RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(200, 100));
    GameObject* object = GameObject::Create("sprite");
    object->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(RenderSystem::Of(engine)->FindSprite("coin"));
    auto* box = object->AddComponent<BoxCollider2D>();
    // The object is scaled by 2, so the fitted size must be in local units; a size taken from the
    // world bounds would be scaled a second time.
    box->FitToRenderer();
    const Rect area = renderer->bounds();
    EXPECT_NEAR(box->bounds().size().x, area.width, 1e-4f);
    EXPECT_NEAR(box->bounds().size().y, area.height, 1e-4f);
}

// The world raycaster finds enabled boxes: a click on one reaches its object.
TEST(BoxCollider2DTest, TheWorldRaycasterDeliversPointerEventsToAnEnabledBox) {
    Engine engine;
    auto backend = std::make_unique<HeadlessInputBackend>(200, 100);
    // Kept because Input takes over the backend, while the test still has to feed it mouse events.
    HeadlessInputBackend* input = backend.get();
    Input::Install(engine, std::move(backend));
    RenderSystem::Install(engine, std::make_unique<HeadlessRenderBackend>(200, 100));
    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(5.0f);
    cameraObject->AddComponent<WorldRaycaster>();
    GameObject::Create("events")->AddComponent<EventSystem>();
    GameObject* target = GameObject::Create("target");
    auto* box = target->AddComponent<BoxCollider2D>();
    box->size = {2.0f, 2.0f};
    int clicks = 0;
    target->AddComponent<PointerListener>()->onClick.AddListener([&](PointerEventData&) { ++clicks; });
    engine.step(1.0f / 60.0f);
    // Press and release fall in separate frames at the same point. The middle of the 200 by 100
    // view is the world origin under this camera, where the target stands.
    const auto click = [&] {
        input->mouseDown(MouseButton::Left, {100.0f, 50.0f});
        engine.step(1.0f / 60.0f);
        input->mouseUp(MouseButton::Left, {100.0f, 50.0f});
        engine.step(1.0f / 60.0f);
    };
    click();
    EXPECT_EQ(clicks, 1);
    // The same click on the disabled box must leave the count at 1.
    box->SetEnabled(false);
    click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
