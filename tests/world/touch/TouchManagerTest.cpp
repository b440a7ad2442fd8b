/*
 * Feeds fingers, mouse and wheel into a headless backend and compares the touch events raised in
 * each frame with the expected ones in order. The fixture subscribes to all seven event types and
 * writes each call into a shared log as text. Input is queued first and then handled by Frame,
 * which empties the log before it steps, so an expectation sees the events of one frame.
 * TouchPathTest switches the manager to real touches, while the plain fixture is driven by the
 * mouse unless a test changes the path. The remaining tests cover the event list, the singleton
 * and the script bindings.
 */
#include "world/touch/TouchManager.h"

#include "app/lua/LuaMananger.h"
#include "app/root/StandInManagers.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/headless/HeadlessInputBackend.h"
#include "platform/input/Input.h"
#include "platform/lua/ClassBinder.h"
#include "platform/lua/LuaState.h"
#include "platform/ui/UIBindings.h"
#include "world/WorldComponentTypes.h"
#include "world/touch/TouchManagerBindings.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using platform::Vector2;

// Each Frame advances one sixtieth of a second.
constexpr float kDt = 1.0f / 60.0f;

class TouchManagerTest : public ::testing::Test {
protected:
    TouchManagerTest() {
        // The width of 1000 keeps the normalised distances easy to follow: 500 pixels along x
        // count as 0.5.
        auto backend = std::make_unique<platform::HeadlessInputBackend>(1000, 500);
        input = backend.get();
        platform::Input::Install(engine, std::move(backend));
        manager = platform::GameObject::Create("GameApp")->AddComponent<TouchManager>();
        // The order must match the numeric values of TouchType from 0 to 6, since the loop below
        // casts its index to that type.
        const char* names[] = {"begin", "moved", "ended", "twoBegin", "twoMoved", "twoEnd", "multi"};
        for (int32_t type = 0; type < 7; ++type) {
            // The name is copied into the handler because the array and the loop index are gone
            // when the event is raised.
            manager->EventOf(static_cast<TouchManager::TouchType>(type))
                ->Add([this, name = names[type]](Vector2 p, float d) { log.push_back(fmt::format("{}({},{},{})", name, p.x, p.y, d)); });
        }
        engine.step(kDt);
    }

    // Clearing comes before the step, so the log still holds this frame's events when the call
    // returns.
    void Frame() {
        log.clear();
        engine.step(kDt);
    }

    platform::Engine engine;
    platform::HeadlessInputBackend* input = nullptr;
    TouchManager* manager = nullptr;
    std::vector<std::string> log;
};

class TouchPathTest : public TouchManagerTest {
protected:
    TouchPathTest() {
        manager->SetInputPath(TouchManager::InputPath::Touch);
        // Simulation is turned off so that the fingers injected by the tests are the only touches.
        platform::Input::Of(engine)->setSimulateTouchWithMouse(false);
    }
};

TEST_F(TouchPathTest, OneFingerBeginsMovesAndEndsInOrder) {
    // The finger id is arbitrary and does not start at 0, so the manager has to follow the id it
    // was given.
    input->touchDown(4, {10, 20});
    Frame();
    EXPECT_THAT(log, ElementsAre("begin(10,20,0)"));
    input->touchMove(4, {15, 20});
    Frame();
    EXPECT_THAT(log, ElementsAre("moved(15,20,0)"));
    Frame();  // resting: nothing
    EXPECT_THAT(log, IsEmpty());
    // The finger lifts at a slightly different point. The end event carries that point, and no
    // separate move is raised for the difference.
    input->touchUp(4, {15, 22});
    Frame();
    EXPECT_THAT(log, ElementsAre("ended(15,22,0)"));
}

TEST_F(TouchPathTest, ATapWithinOneFrameLosesNeitherItsBeginNorItsEnd) {
    // Both changes are queued before a single frame runs. The begin is raised in that frame and
    // the end is held over to the next.
    input->touchDown(1, {30, 30});
    input->touchUp(1, {30, 30});
    Frame();
    EXPECT_THAT(log, ElementsAre("begin(30,30,0)"));
    Frame();
    EXPECT_THAT(log, ElementsAre("ended(30,30,0)"));
}

TEST_F(TouchPathTest, TwoFingersTogetherStartAGestureThatReportsOnlyDistanceChanges) {
    input->touchDown(1, {0, 0});
    input->touchDown(2, {500, 0});
    Frame();
    // The multi-touch event comes before the gesture's own begin, and both carry a zero position.
    // The place of the gesture is read separately: halfway between x = 0 and x = 500 is 250.
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)", "twoBegin(0,0,0)"));  // and no one-finger begin
    EXPECT_EQ(manager->GetMidPointOfTwoTouch(), (Vector2{250, 0}));

    Frame();  // resting fingers are stationary: multi-touch again, no move
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)"));

    input->touchMove(2, {1000, 0});  // the normalised distance grows from 0.5 to 1
    Frame();
    // The event reports the change and not the new distance: 1 - 0.5 = 0.5.
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)", "twoMoved(0,0,0.5)"));

    // With both fingers lifting in the same frame, the gesture ends at once without another
    // multi-touch event, and the midpoint goes back to zero.
    input->touchUp(1, {0, 0});
    input->touchUp(2, {1000, 0});
    Frame();
    EXPECT_THAT(log, ElementsAre("twoEnd(0,0,0)"));
    EXPECT_EQ(manager->GetMidPointOfTwoTouch(), (Vector2{0, 0}));
    Frame();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TouchPathTest, OneFingerOfAGestureLiftingEndsItAndOnlyTheTrackedFingerMovesAfter) {
    input->touchDown(7, {100, 100});
    Frame();  // finger 7 is the tracked one-finger touch
    // The second finger arrives a frame later than the first, and the gesture still begins as soon
    // as both are down.
    input->touchDown(8, {200, 100});
    Frame();
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)", "twoBegin(0,0,0)"));
    input->touchUp(8, {200, 100});
    Frame();  // both still listed: the resting one counts as multi-touch, the distance is unchanged
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)"));
    Frame();  // one touch left: the gesture ends, no one-finger event
    EXPECT_THAT(log, ElementsAre("twoEnd(0,0,0)"));
    input->touchMove(7, {120, 100});
    Frame();
    EXPECT_THAT(log, ElementsAre("moved(120,100,0)"));  // no new begin for it
}

TEST_F(TouchPathTest, MovesAndEndsOfAnUntrackedFingerAndThreeFingerFramesRaiseOnlyWhatTheyShould) {
    // Finger 1 goes down and up first so that it is the last finger tracked. The later fingers are
    // then measured against an id that is no longer on the screen.
    input->touchDown(1, {0, 0});
    Frame();
    input->touchUp(1, {0, 0});
    Frame();
    // Three fingers landing in one frame start neither a one-finger touch nor a two-finger
    // gesture.
    input->touchDown(2, {5, 5});
    input->touchDown(3, {6, 6});
    input->touchDown(4, {7, 7});
    Frame();
    EXPECT_THAT(log, ElementsAre("multi(0,0,0)"));  // three touches: nothing else
    // Lifted fingers are still listed in the frame of their lift, so finger 2 is alone only from
    // the frame after it.
    input->touchUp(3, {6, 6});
    input->touchUp(4, {7, 7});
    Frame();
    log.clear();
    Frame();  // finger 2 alone, not the tracked finger 1
    input->touchMove(2, {50, 5});
    Frame();
    input->touchUp(2, {50, 5});
    Frame();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TouchManagerTest, MouseMovedEventsCarryThePreviousMouseStep) {
    input->mouseDown(platform::MouseButton::Left, {100, 50});
    Frame();
    EXPECT_THAT(log, ElementsAre("begin(100,50,0)"));
    // The move event lags one step behind: going from 100 to 110 reports 100, and going on to 115
    // reports 110. Begin and end carry the current position.
    input->mouseMove({110, 50});
    Frame();
    EXPECT_THAT(log, ElementsAre("moved(100,50,0)"));
    input->mouseMove({115, 50});
    Frame();
    EXPECT_THAT(log, ElementsAre("moved(110,50,0)"));
    Frame();  // the pointer rests: nothing
    EXPECT_THAT(log, IsEmpty());
    input->mouseUp(platform::MouseButton::Left, {115, 50});
    Frame();
    EXPECT_THAT(log, ElementsAre("ended(115,50,0)"));
}

TEST_F(TouchManagerTest, MouseWheelZoomsAndEndsInTheFirstWheelFreeFrameWhileTheButtonIsHeld) {
    // The pointer is placed first because the wheel gesture takes its midpoint from the pointer.
    input->mouseMove({300, 200});
    input->wheel(1.0f);
    Frame();
    // A wheel step of 1 becomes a distance change of 0.1, and no two-finger begin is raised ahead
    // of it.
    EXPECT_THAT(log, ElementsAre("twoMoved(0,0,0.1)"));
    EXPECT_EQ(manager->GetMidPointOfTwoTouch(), (Vector2{300, 200}));
    Frame();  // the button is not held: the wheel gesture stays open
    EXPECT_THAT(log, IsEmpty());
    input->mouseDown(platform::MouseButton::Left, {300, 200});
    Frame();  // the end test reads the button as it was before this frame
    EXPECT_THAT(log, ElementsAre("begin(300,200,0)"));
    Frame();
    EXPECT_THAT(log, ElementsAre("twoEnd(0,0,0)"));
}

TEST_F(TouchManagerTest, TouchProcessOffRaisesNothingButTheTouchCountStaysLive) {
    manager->SetInputPath(TouchManager::InputPath::Touch);
    // Turning processing off silences the events, but the finger is still counted.
    manager->SetTouchProcess(false);
    input->touchDown(1, {1, 1});
    Frame();
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(manager->GetTouchCount(), 1);
    // A press and a wheel step are queued together and the path is switched before the frame, so
    // both kinds of mouse event have to stay silent as well.
    input->mouseDown(platform::MouseButton::Left, {5, 5});
    input->wheel(2.0f);
    manager->SetInputPath(TouchManager::InputPath::Mouse);
    Frame();
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(TouchManagerTest, EventsAreMulticastListsAndRaiseEventChecksItsType) {
    TouchManager::TouchEvent event;
    std::vector<int> calls;
    // These two values serve just as distinct addresses that identify who registered a handler.
    const int a = 0, b = 0;
    event.Add([&calls](Vector2, float) { calls.push_back(1); }, {&a, nullptr});
    event.Add([&calls](Vector2, float) { calls.push_back(2); }, {&b, nullptr});
    event.Add([&calls](Vector2, float) { calls.push_back(3); }, {&a, nullptr});
    // The first and third handlers share a key. Removing it once takes the third and leaves the
    // first, so calls 1 and 2 remain in their order.
    event.Remove({&a, nullptr});  // the last registration of a
    // Here the address of b stands in the second half of the key, while b registered with it in
    // the first, so nothing matches.
    event.Remove({nullptr, &b});  // unknown: nothing
    event.Raise({}, 0);
    EXPECT_THAT(calls, ElementsAre(1, 2));

    // Type 2 is the end of a one-finger touch. Types 7 and -1 lie just outside the range of 0 to 6
    // and are dropped without an event.
    manager->RaiseEvent(2, {3, 4}, 0.5f);
    manager->RaiseEvent(7, {3, 4}, 0.5f);
    manager->RaiseEvent(-1, {3, 4}, 0.5f);
    EXPECT_THAT(log, ElementsAre("ended(3,4,0.5)"));
}

TEST_F(TouchManagerTest, SecondFingerIsTheScreenCentreInWholePixelsWithoutAlt) {
    // Odd sizes bring out the rounding: 1081 / 2 = 540.5 becomes 540, and 1921 / 2 = 960.5 becomes
    // 960.
    input->setScreenSize(1081, 1921);
    Frame();
    EXPECT_EQ(manager->GetSecondFingerPosition(), (Vector2{540, 960}));
    // With Alt held and the button down, the second finger is at the pointer instead of the
    // centre.
    input->keyDown(platform::Key::LeftAlt);
    input->mouseDown(platform::MouseButton::Left, {10, 20});
    Frame();
    EXPECT_EQ(manager->GetSecondFingerPosition(), (Vector2{10, 20}));
}

TEST_F(TouchManagerTest, InstanceIsTheLiveManagerAndAnswersNullOnceDestroyed) {
    EXPECT_EQ(TouchManager::GetInstance(), manager);
    EXPECT_TRUE(TouchManager::IsInited());
    platform::Object::Destroy(manager->gameObject());
    // The step lets the destruction take effect; the fixture's own manager pointer must not be
    // used after it.
    engine.step(kDt);
    EXPECT_EQ(TouchManager::GetInstance(), nullptr);  // not a dangling pointer
    EXPECT_FALSE(TouchManager::IsInited());
}

TEST(TouchManagerRegistrationTest, TheRealManagerTakesItsAppRootNameBeforeTheStandIns) {
    // The order matters, because the first registration of a name is the one that stays.
    RegisterWorldComponentTypes();
    RegisterServiceComponentStandIns();  // leaves a taken name alone
    platform::Engine engine;
    platform::Input::Install(engine, std::make_unique<platform::HeadlessInputBackend>());
    platform::GameObject* root = platform::GameObject::Create("GameApp");
    EXPECT_NE(dynamic_cast<TouchManager*>(root->AddComponent(ServiceComponentNames::TouchManager)), nullptr);
}

TEST_F(TouchManagerTest, ScriptsAddAndRemoveHandlersThatReceiveThePosition) {
    platform::LuaState lua;
    platform::ClassBinder<platform::Component>(lua, "Component");
    platform::RegisterUIBindings(lua);
    RegisterTouchManagerBindings(lua);
    lua.setGlobal("manager", manager);
    // The same function is added twice and removed once, so exactly one registration is left.
    lua.run(R"(
        seen = {}
        function onBegin(pos, dis) seen[#seen + 1] = pos.x .. "," .. pos.y .. "," .. dis end
        function joined() return table.concat(seen, ";") end
        manager:AddHandler(TouchManager.TouchType.OneTouchBegin, onBegin)
        manager:AddHandler(TouchManager.TouchType.OneTouchBegin, onBegin)
        manager:RemoveHandler(TouchManager.TouchType.OneTouchBegin, onBegin)
    )");
    input->mouseDown(platform::MouseButton::Left, {12, 34});
    Frame();
    // A second registration would have added another entry after a semicolon. The values reach the
    // script as floating-point numbers, which is why 12 reads as 12.0.
    EXPECT_EQ(lua.call<std::string>("joined"), "12.0,34.0,0.0");
}

}  // namespace
