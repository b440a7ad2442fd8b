/*
 * Feeds pointer events to a mask and checks which ones are passed on to the button beneath it. The
 * fixture swaps in its own UI hooks, so rect sizes, the list of objects under the pointer and the
 * delivery itself come from the test. Delivered events end up as text in one list, which the test
 * compares after sending events inside, on the edge of and outside the hole.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/root/EventDispatch.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"

namespace {

using Kind = EventDispatch::PointerEventKind;

// A mask over a button, with two 100 x 100 holes: one at the world origin, one inactive.
class EventDispatchTest : public ::testing::Test {
protected:
    EventDispatchTest() {
        auto* camera = platform::GameObject::Create("Camera")->AddComponent<platform::Camera>();
        camera->SetMain(true);
        button = platform::GameObject::Create("Button");
        mask = platform::GameObject::Create("Mask");
        dispatch = mask->AddComponent<EventDispatch>();
        auto* stencil = platform::GameObject::Create("Stencil", mask);
        platform::GameObject::Create("Hole", stencil);
        platform::GameObject::Create("Closed", stencil)->SetActive(false);
        dispatch->stencilNode = stencil;
        centre = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        // The second hook lists the mask ahead of the button, so the expected "Button" entries
        // also show that the mask does not deliver to itself.
        EventDispatch::SetUiHooks({
            [](const platform::GameObject&) { return platform::Vector2{100.0f, 100.0f}; },
            [this](platform::Vector2) { return std::vector<platform::GameObject*>{mask, button}; },
            [this](platform::GameObject& target, Kind kind, const EventDispatch::PointerEventData&) {
                delivered.push_back(target.name() + (kind == Kind::Click ? " click" : kind == Kind::Down ? " down" : " up"));
            },
        });
    }
    // The hooks capture this and are held statically, so without the reset they would point at a
    // destroyed fixture.
    ~EventDispatchTest() override { EventDispatch::SetUiHooks({}); }

    EventDispatch::PointerEventData At(float dx, float dy) const { return {{centre.x + dx, centre.y + dy}, mask}; }

    apptest::AppEngine app;
    platform::GameObject* button = nullptr;
    platform::GameObject* mask = nullptr;
    EventDispatch* dispatch = nullptr;
    platform::Vector3 centre;
    std::vector<std::string> delivered;
};

TEST_F(EventDispatchTest, EventsInsideAHoleReachTheElementBeneathAndOthersAreSwallowed) {
    // A 100 wide hole reaches 50 to each side of the centre, so an offset of (49, -49) is still
    // inside.
    dispatch->OnPointerDown(At(0, 0));
    dispatch->OnPointerUp(At(49, -49));
    dispatch->OnPointerClick(At(50, 0));  // on the edge: outside
    dispatch->OnPointerClick(At(300, 300));
    EXPECT_THAT(delivered, ::testing::ElementsAre("Button down", "Button up"));
    EXPECT_FALSE(dispatch->IsInHole({centre.x + 200, centre.y}));

    // Without a stencil node there are no holes, so even the centre counts as covered.
    dispatch->stencilNode = nullptr;
    EXPECT_FALSE(dispatch->IsInHole({centre.x, centre.y}));
}

}  // namespace
