/*
 * Steps an engine frame by frame and compares what its callbacks wrote with the expected order,
 * times or counts. Hooks, component methods and a coroutine append to one shared log, which makes
 * their relative order within a frame visible. Take() empties that log between steps, so an
 * expectation covers just the calls since the last one. Logs and registries are declared before
 * the engine, since its shutdown still calls OnDestroy on live components.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Probe.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

TEST(EngineStep, RunsThePhasesInOrderOnOneClock) {
    CallLog log;
    Engine engine;
    auto record = [&](const char* phase) {
        // The phase name is copied into the hook, since it is a parameter of record and gone by
        // the time the hook runs. The frame number shows that the count has already moved to 1
        // when the Input phase begins.
        return [&log, phase](const Time& time) { log.push_back(std::string(phase) + "@" + std::to_string(time.frameCount())); };
    };
    // Added out of order on purpose: the phase decides, not the order of registration.
    engine.addHook(FramePhase::Render, record("render"));
    engine.addHook(FramePhase::Tweens, record("tweens"));
    engine.addHook(FramePhase::LateUpdate, record("late-hook"));
    engine.addHook(FramePhase::Routines, record("routines-hook"));
    engine.addHook(FramePhase::Update, record("update-hook"));
    engine.addHook(FramePhase::Input, record("input"));
    GameObject* object = GameObject::Create("obj");
    auto* probe = object->AddComponent<Probe>(log);
    // The log is passed as a parameter and not captured: the closure is a temporary that dies
    // before the coroutine resumes, while parameters live on in the coroutine's own frame.
    probe->StartRoutine([](CallLog& l) -> Routine {
        while (true) {
            co_await NextFrame{};
            l.push_back("routine");
            co_await EndOfFrame{};
            l.push_back("end-of-frame");
        }
    }(log));
    // Drops the Awake and OnEnable lines written while the component was added.
    Take(log);

    engine.step(1.0f / 60.0f);
    EXPECT_THAT(Take(log), ElementsAre("input@1", "obj:Start", "obj:Update", "update-hook@1", "routine",
                                       "routines-hook@1", "tweens@1", "obj:LateUpdate", "late-hook@1", "render@1",
                                       "end-of-frame"));
}

TEST(EngineStep, AdvancesTimeWithScaleAndCountsFrames) {
    EngineOptions options;
    // The default cap of 0.1 would cut both steps below.
    options.maxDeltaTime = 1.0f;
    Engine engine(options);
    engine.step(0.5f);
    engine.time().SetTimeScale(2.0f);
    // Scaled time grows by 0.25 * 2 = 0.5 to 1.0, unscaled time by 0.25 to 0.75. The new scale
    // leaves the first frame's share alone.
    engine.step(0.25f);
    const Time& t = engine.time();
    EXPECT_EQ(t.frameCount(), 2);
    EXPECT_FLOAT_EQ(t.deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(t.time(), 1.0);
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 0.75);
    engine.step(-1.0f);  // a clock that went backwards counts as no time
    EXPECT_DOUBLE_EQ(t.unscaledTime(), 0.75);
}

TEST(EngineStep, HooksRemovedDuringTheirPhaseStopAtOnce) {
    Engine engine;
    int first = 0, second = 0;
    Engine::HookId secondId = 0;
    engine.addHook(FramePhase::Tweens, [&](const Time&) {
        ++first;
        // Captured by reference because the id is assigned after this hook is added. In the second
        // frame the id is already gone, and removing it again must do no harm.
        engine.removeHook(secondId);
    });
    secondId = engine.addHook(FramePhase::Tweens, [&](const Time&) { ++second; });
    engine.step(0.1f);
    engine.step(0.1f);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 0);
}

TEST(EngineStep, ErrorsOfCallbacksGoToTheHandlerAndTheFrameGoesOn) {
    CallLog log;
    Engine engine;
    auto* failing = GameObject::Create("failing")->AddComponent<Probe>(log);
    GameObject::Create("fine")->AddComponent<Probe>(log);
    failing->onUpdate = [](Probe&) { throw std::runtime_error("update failed"); };
    // With no handler set, the exception leaves step() itself.
    EXPECT_THROW(engine.step(0.1f), std::runtime_error);

    int errors = 0;
    engine.setErrorHandler([&](std::exception_ptr) { ++errors; });
    // Clears what the aborted frame had logged before it threw.
    Take(log);
    engine.step(0.1f);
    EXPECT_EQ(errors, 1);
    EXPECT_THAT(Take(log), ElementsAre("failing:Update", "fine:Update", "failing:LateUpdate", "fine:LateUpdate"));
}

TEST(EngineStep, ServicesAreFoundByTypeAndOutliveTheObjects) {
    struct Registry {
        std::vector<std::string> events;
    };
    struct Client : Component {
        void OnDestroy() override { engine().service<Registry>()->events.push_back("client gone"); }
    };
    auto registry = std::make_shared<Registry>();
    {
        Engine engine;
        // A type nobody added gives null.
        EXPECT_EQ(engine.service<Registry>(), nullptr);
        EXPECT_EQ(engine.addService(registry), registry.get());
        EXPECT_EQ(engine.service<Registry>(), registry.get());
        GameObject::Create("client")->AddComponent<Client>();
    }
    // The client looked the registry up while the engine was shutting down, so services have to
    // stay available until the objects are gone.
    EXPECT_THAT(registry->events, ElementsAre("client gone"));
}

}  // namespace
}  // namespace platform::testing
