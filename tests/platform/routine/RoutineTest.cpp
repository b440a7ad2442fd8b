/*
 * Runs coroutines on an Engine that is stepped by hand, and checks in which frame they resume, in
 * what order, and when their frames are freed. A test starts routines through a Host component,
 * advances the engine with Steps, and compares the list that Mark has gathered, so one comparison
 * covers both order and timing. Freeing is seen through a guard object living inside the
 * coroutine, whose destructor sets a flag.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;

constexpr float kDt = 0.125f;  // exact in binary, so frame counts are exact too

class Host : public Component {};

// Records which frame each step of a routine ran in, and whether its frame was freed.
struct Trace {
    std::vector<std::string> steps;
    bool frameFreed = false;
};

// As a local of a routine it lives in the coroutine frame, so the flag is set when the routine
// finishes or when its suspended frame is destroyed. The flag is held by reference and has to
// outlive the routine.
struct FreedFlag {
    bool& flag;
    ~FreedFlag() { flag = true; }
};

class RoutineTest : public ::testing::Test {
protected:
    void Mark(const std::string& what) {
        // Code that runs before the first step is marked with frame 0, as in "a@0".
        trace.steps.push_back(what + "@" + std::to_string(engine.time().frameCount()));
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.step(kDt);
    }

    static EngineOptions Options() {
        EngineOptions options;
        options.maxDeltaTime = 1.0f;  // frames of kDt, longer than the default cap
        return options;
    }

    Trace trace;
    // Members are built in the order they are declared, so the engine exists before the object and
    // its host are created. The trace comes first and is therefore destroyed after the engine.
    Engine engine{Options()};
    GameObject* object = GameObject::Create("host");
    Host* host = object->AddComponent<Host>();
};

TEST_F(RoutineTest, WaitsForSecondsOnTheScaledOrUnscaledClock) {
    engine.time().SetTimeScale(0.5f);
    // Captures stay in the lambda object and are not copied into the coroutine frame, so the
    // lambda is kept in a named local while its routines run. The parameter is copied into the
    // frame and can be read after the wait.
    auto waiter = [this](bool scaled) -> Routine {
        Mark(scaled ? "scaled-start" : "unscaled-start");
        if (scaled)
            co_await WaitForSeconds{0.25f};
        else
            co_await WaitForSecondsRealtime{0.25f};
        Mark(scaled ? "scaled-done" : "unscaled-done");
    };
    host->StartRoutine(waiter(true));
    host->StartRoutine(waiter(false));
    Steps(4);
    // 0.125 s frames: 0.25 s unscaled is two frames, at half speed four.
    EXPECT_THAT(trace.steps, ElementsAre("scaled-start@0", "unscaled-start@0", "unscaled-done@2", "scaled-done@4"));

    trace.steps.clear();
    engine.time().SetTimeScale(0.0f);
    host->StartRoutine(waiter(true));
    Steps(10);
    EXPECT_THAT(trace.steps, ElementsAre("scaled-start@4"));  // a stopped clock never gets there
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndUntilResumeAtTheirPoints) {
    // The mark made while rendering is the fixed point in each frame: NextFrame and WaitUntil
    // resume before it, EndOfFrame after it.
    engine.addHook(FramePhase::Render, [this](const Time&) { Mark("render"); });
    bool ready = false;
    auto routine = [&]() -> Routine {
        co_await NextFrame{};
        Mark("next");
        co_await EndOfFrame{};
        Mark("end");
        // Awaited at the end of frame 1, this waits for the end of frame 2 and does not resume
        // again in the same one.
        co_await EndOfFrame{};
        Mark("end");
        co_await WaitUntil{[&] { return ready; }};
        Mark("until");
    };
    host->StartRoutine(routine());
    Steps(3);
    // Set between frames 3 and 4, so the condition is first found true in frame 4.
    ready = true;
    Steps(2);
    EXPECT_THAT(trace.steps, ElementsAre("next@1", "render@1", "end@1", "render@2", "end@2", "render@3", "until@4",
                                         "render@4", "render@5"));
}

TEST_F(RoutineTest, NestedRoutineRunsInsideAndTheOuterGoesOnAtOnce) {
    auto inner = [this]() -> Routine {
        Mark("inner");
        co_await NextFrame{};
        Mark("inner-done");
    };
    auto outer = [&]() -> Routine {
        // The outer routine resumes in the frame where the inner one ends, frame 1, without losing
        // a frame to the hand-over.
        co_await inner();
        Mark("outer-done");
    };
    RoutineHandle handle = host->StartRoutine(outer());
    EXPECT_TRUE(handle.IsRunning());
    Steps(2);
    EXPECT_THAT(trace.steps, ElementsAre("inner@0", "inner-done@1", "outer-done@1"));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, StopOneOrAllFreesTheirFrames) {
    // The name is taken by value so that the frame owns it: the string made for the call is gone
    // by the time the loop resumes.
    auto loop = [this](std::string name, bool& freed) -> Routine {
        FreedFlag guard{freed};
        while (true) {
            Mark(name);
            co_await NextFrame{};
        }
    };
    bool aFreed = false, bFreed = false, cFreed = false;
    RoutineHandle a = host->StartRoutine(loop("a", aFreed));
    host->StartRoutine(loop("b", bFreed));
    Host* other = object->AddComponent<Host>();
    other->StartRoutine(loop("c", cFreed));
    Steps(1);
    host->StopRoutine(a);
    // Looked at without another step: stopping a suspended routine frees its frame within the
    // call.
    EXPECT_TRUE(aFreed);
    EXPECT_FALSE(a.IsRunning());
    Steps(1);
    host->StopAllRoutines();
    EXPECT_TRUE(bFreed);
    EXPECT_FALSE(cFreed);  // another host's routine goes on
    Steps(1);
    EXPECT_THAT(trace.steps, ElementsAre("a@0", "b@0", "c@0", "a@1", "b@1", "c@1", "b@2", "c@2", "c@3"));
    // Only c is left.
    EXPECT_EQ(engine.routines().runningCount(), 1u);
    other->StopAllRoutines();  // its frame writes cFreed, which dies before the fixture's engine
    EXPECT_TRUE(cFreed);
}

TEST_F(RoutineTest, RoutinesDieWithTheirHost) {
    struct Case {
        const char* name;
        std::function<void(GameObject*, Host*)> end;
    };
    const Case cases[] = {
        {"object destroyed", [](GameObject* o, Host*) { Object::Destroy(o); }},
        {"component destroyed", [](GameObject*, Host* h) { Object::Destroy(h); }},
        {"object deactivated", [](GameObject* o, Host*) { o->SetActive(false); }},
        {"parent deactivated", [](GameObject* o, Host*) { o->parent()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", parent);
        Host* childHost = child->AddComponent<Host>();
        bool freed = false;
        int resumes = 0;
        // This lambda dies with the statement while its routine lives on, so it captures nothing
        // and gets all it needs as parameters, here references to locals that outlast the routine.
        childHost->StartRoutine([](bool& f, int& r) -> Routine {
            FreedFlag guard{f};
            while (true) {
                co_await NextFrame{};
                ++r;
            }
        }(freed, resumes));
        // One resume happens before the host is ended. The two steps after that would raise the
        // count to 3 if the routine were still alive.
        Steps(1);
        c.end(child, childHost);
        Steps(2);
        EXPECT_TRUE(freed);
        EXPECT_EQ(resumes, 1);
        // Two of the cases only deactivate, so the objects are removed here before the next case.
        Object::Destroy(parent);
        Steps(1);
    }

    // A host destroyed by a routine earlier in the same phase resumes nothing more.
    GameObject* doomed = GameObject::Create("doomed");
    int doomedResumes = 0;
    // Routines resume in the order they were started, so this one destroys the target in frame 1
    // before the target's own routine has its turn, and the count stays 0.
    host->StartRoutine([](GameObject* target) -> Routine {
        co_await NextFrame{};
        Object::Destroy(target);
    }(doomed));
    doomed->AddComponent<Host>()->StartRoutine([](int& r) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++r;
        }
    }(doomedResumes));
    Steps(2);
    EXPECT_EQ(doomedResumes, 0);

    // An inactive host starts nothing; reactivation does not revive stopped routines.
    object->SetActive(false);
    bool ran = false;
    // On an active host the body would run up to its first wait inside StartRoutine, and ran would
    // be true at once.
    RoutineHandle handle = host->StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoutineTest, ARoutineMayEndItsOwnHostWhileRunning) {
    bool freed = false;
    host->StartRoutine([](GameObject* self, bool& f) -> Routine {
        FreedFlag guard{f};
        co_await NextFrame{};
        self->SetActive(false);  // stops this very routine: its frame goes once it suspends
        // The routine gives up control here for the last time; the guard's flag shows that the
        // frame was then destroyed.
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its host went inactive";
    }(object, freed));
    Steps(3);
    EXPECT_TRUE(freed);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AnErrorInARoutineStopsItAndReachesTheEngine) {
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken routine");
    };
    host->StartRoutine(failing());
    // With no error handler set, the exception leaves engine.step and reaches the caller.
    EXPECT_THROW(Steps(1), std::runtime_error);

    std::vector<std::string> errors;
    // With a handler set, the error goes there and stepping carries on.
    engine.setErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            errors.push_back(ex.what());
        }
    });
    host->StartRoutine(failing());
    // The throw comes in the first of these steps; the other two show that the failed routine is
    // not resumed and reports only once.
    Steps(3);
    EXPECT_THAT(errors, ElementsAre("broken routine"));
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace platform::testing
