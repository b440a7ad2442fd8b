// The frame clock's guards and the engine-wide hooks: the cap on one frame, the fixed-step
// phase, pause and quit messages, the seedable random source.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

// Drives an engine by hand through step() and then reads its clock, its quit flag, its random
// source and the calls a small component has collected. Counter counts fixed steps and keeps pause
// and quit messages as text in arrival order, so a duplicate or misplaced message shows up in a
// plain list comparison. The engine is built before the objects, because GameObject::Create takes
// no engine argument. The last test leaves the clock aside and uses the same component to see
// which children a search returns.
struct Counter : Component {
    int fixed = 0;
    std::vector<std::string> messages;
    void FixedUpdate() override { ++fixed; }
    void OnApplicationPause(bool paused) override { messages.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { messages.push_back("quit"); }
};

TEST(EngineClock, ALongFrameIsCappedOnBothClocks) {
    Engine engine;
    engine.step(3.0f);  // a window that stalled for three seconds
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(engine.time().time(), 0.1, 1e-6);

    EngineOptions options;
    options.maxDeltaTime = 0.05f;
    Engine tight(options);
    tight.step(1.0f / 60.0f);  // below the cap: as stepped
    // The assertion below sees this step alone: 0.2 is cut to 0.05. The step before it, about
    // 0.0167, is overwritten unread.
    tight.step(0.2f);
    EXPECT_FLOAT_EQ(tight.time().unscaledDeltaTime(), 0.05f);
}

TEST(EngineClock, FixedStepsFollowScaledTimeAndCarryTheRemainder) {
    Engine engine;
    engine.time().SetFixedDeltaTime(0.02f);
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    engine.step(0.0f);  // Start runs; fixed steps need a started component
    // One frame of 0.03 yields one fixed step and leaves 0.01; the next has 0.04 and yields two.
    // Five such pairs make 15, where dropping the remainder would give 10.
    for (int i = 0; i < 10; ++i) engine.step(0.03f);  // 0.3 s: 15 steps of 0.02 s
    EXPECT_EQ(counter->fixed, 15);
    engine.time().SetTimeScale(0.0f);
    engine.step(0.05f);
    EXPECT_EQ(counter->fixed, 15);  // paused game time: no physics
    EXPECT_NEAR(engine.time().fixedTime(), 0.3, 1e-6);
}

TEST(EngineClock, FixedStepsPerFrameAreBounded) {
    EngineOptions options;
    options.maxFixedStepsPerFrame = 3;
    Engine engine(options);
    engine.time().SetFixedDeltaTime(0.01f);
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    engine.step(0.0f);
    engine.step(0.1f);  // ten steps due, three run, the rest dropped but one step
    EXPECT_EQ(counter->fixed, 3);
    // This frame adds no time, so the fourth step comes from what was carried over: of ten due,
    // three ran, one was kept and six were dropped.
    engine.step(0.0f);
    EXPECT_EQ(counter->fixed, 4);
}

TEST(EngineClock, PauseAndQuitReachEveryAwakeComponentOnce) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    engine.SetApplicationPaused(false);  // no change: nothing
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    // Between frames quit() delivers its message without waiting for a step, and the second call
    // adds none.
    engine.quit();
    engine.quit();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_THAT(counter->messages, ElementsAre("pause", "resume", "quit"));
}

TEST(EngineClock, QuitInsideAFrameWaitsForItsEnd) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    engine.addHook(FramePhase::Update, [&](const Time&) {
        // During a frame quit() only leaves a request: the list is still empty on return from it
        // and holds the message once step() is done.
        engine.quit();
        EXPECT_TRUE(counter->messages.empty());
    });
    engine.step(0.016f);
    EXPECT_THAT(counter->messages, ElementsAre("quit"));
}

TEST(EngineClock, TheRandomSourceReplaysFromItsSeed) {
    Engine a, b;
    a.random().Seed(42);
    b.random().Seed(42);
    for (int i = 0; i < 5; ++i) {
        // Each engine draws once per check, so both sources advance equally and the order in which
        // the arguments are evaluated cannot matter.
        EXPECT_EQ(a.random().Range(0, 1000), b.random().Range(0, 1000));
        const float v = a.random().Range(-2.0f, 3.0f);
        EXPECT_EQ(v, b.random().Range(-2.0f, 3.0f));
        EXPECT_GE(v, -2.0f);
        EXPECT_LE(v, 3.0f);
    }
    EXPECT_EQ(a.random().Range(5, 5), 5);  // an empty range gives its minimum
}

TEST(EngineClock, WallClockComesFromTheOptions) {
    EngineOptions options;
    double now = 12.5;
    // The clock reads the variable by reference, so it is declared before the engine. The value
    // comes back as given, with neither the step nor a start time worked in.
    options.wallClock = [&now] { return now; };
    Engine engine(options);
    engine.step(0.016f);
    EXPECT_DOUBLE_EQ(engine.time().realtimeSinceStartup(), 12.5);
}

TEST(GameObjectSearch, ComponentsInChildrenTakeInactiveOnesOnlyWhenAsked) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root);
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", root);
    for (GameObject* o : {root, a, b, c}) o->AddComponent<Counter>();
    // This takes b out of the default search too, although b's own flag stays set.
    a->SetActive(false);
    auto names = [](const std::vector<Counter*>& found) {
        std::vector<std::string> out;
        for (auto* f : found) out.push_back(f->gameObject()->name());
        return out;
    };
    EXPECT_THAT(names(root->GetComponentsInChildren<Counter>()), ElementsAre("root", "c"));
    EXPECT_THAT(names(root->GetComponentsInChildren<Counter>(true)), ElementsAre("root", "a", "b", "c"));
}

}  // namespace
}  // namespace platform::testing
