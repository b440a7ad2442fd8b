// The frame passes call a component only for the hooks its type overrides; what runs, and in
// which order, is the same as when every component was visited in every pass.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Probe.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAreArray;

// Serves as both the frame step and the fixed step, and is exact in binary, so each frame holds
// one fixed step without rounding drift.
constexpr float kDt = 0.125f;

// Shared by the small components below, which take no constructor arguments and so can also be
// made by name or copied; probes are handed the same log, which puts all hooks in one sequence.
CallLog& Log() {
    static CallLog log;
    return log;
}

void Write(const Component& c, const char* hook) { Log().push_back(c.gameObject()->name() + ":" + hook); }

struct LateOnly : Component {
    void LateUpdate() override { Write(*this, "LateUpdate"); }
};
struct FixedOnly : Component {
    void FixedUpdate() override { Write(*this, "FixedUpdate"); }
};
struct StartOnly : Component {
    void Start() override { Write(*this, "Start"); }
};
struct InheritsLate : LateOnly {};
// An override that calls up to a base which has none of its own (so Component's is reached).
struct NoUpdateOfItsOwn : Component {};
// Update is overridden here, but the qualified call ends in Component's own version. Reaching that
// must not drop the type from the Update pass.
struct CallsUpThroughABase : NoUpdateOfItsOwn {
    void Update() override {
        NoUpdateOfItsOwn::Update();
        Write(*this, "Update");
    }
};

template <typename T>
T* Add(const char* name) {
    return GameObject::Create(name)->AddComponent<T>();
}
Probe* AddProbe(const char* name) { return GameObject::Create(name)->AddComponent<Probe>(Log()); }

// One scenario: build sets up the objects, frames says how many steps are recorded, and expected
// lists the "object:hook" lines in exact order.
struct Case {
    const char* name;
    std::function<void(Engine&)> build;
    int frames;
    std::vector<std::string> expected;
};

TEST(ComponentPasses, RunWhatEachTypeOverridesInCreationOrder) {
    ComponentRegistry::Instance().Register<LateOnly>("ComponentPassTestLateOnly");
    const Case cases[] = {
        {"a late-only component runs after every Update, in creation order across objects",
         [](Engine&) {
             AddProbe("a");
             Add<LateOnly>("b");
             AddProbe("c");
         },
         1,
         {"a:Start", "c:Start", "a:Update", "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}},
        {"one added during Update starts and runs from the next frame",
         [](Engine&) {
             // The flag lives inside the mutable lambda, so only the first Update spawns. The new
             // component misses the rest of that frame, including its LateUpdate pass, and first
             // runs in frame 2.
             AddProbe("a")->onUpdate = [added = false](Probe&) mutable {
                 if (!std::exchange(added, true)) Add<LateOnly>("spawned");
             };
         },
         2,
         {"a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate", "spawned:LateUpdate"}},
        {"one destroyed during Update stops at once",
         [](Engine&) {
             AddProbe("a");
             GameObject* victim = Add<LateOnly>("b")->gameObject();
             AddProbe("c")->onUpdate = [victim, done = false](Probe&) mutable {
                 if (!std::exchange(done, true)) Object::Destroy(victim);
             };
         },
         2,
         {"a:Start", "c:Start", "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate", "a:Update", "c:Update",
          "a:LateUpdate", "c:LateUpdate"}},
        {"one enabled during its first frame starts on the next; one re-enabled runs that frame",
         [](Engine& engine) {
             // The extra step during the build starts one component while the other is disabled
             // and so has not started. When both are enabled in a later Update, the started one
             // joins that frame's LateUpdate and the fresh one waits for the next frame.
             auto* fresh = Add<LateOnly>("fresh");
             auto* started = Add<LateOnly>("started");
             fresh->SetEnabled(false);
             engine.step(kDt);
             started->SetEnabled(false);
             AddProbe("a")->onUpdate = [fresh, started](Probe&) {
                 fresh->SetEnabled(true);
                 started->SetEnabled(true);
             };
         },
         2,
         {"a:Start", "a:Update", "started:LateUpdate", "a:LateUpdate", "a:Update", "fresh:LateUpdate",
          "started:LateUpdate", "a:LateUpdate"}},
        {"an object made inactive during Update misses that frame's LateUpdate",
         [](Engine&) {
             // The counter is 0 in the first frame, which makes the object inactive, and nonzero
             // in the second, which wakes it in time for that frame's LateUpdate.
             GameObject* sleeper = Add<LateOnly>("b")->gameObject();
             AddProbe("a")->onUpdate = [sleeper, frame = 0](Probe&) mutable { sleeper->SetActive(frame++ != 0); };
         },
         2,
         {"a:Start", "a:Update", "a:LateUpdate", "a:Update", "b:LateUpdate", "a:LateUpdate"}},
        {"inherited overrides and overrides calling up through a base keep running",
         [](Engine&) {
             Add<InheritsLate>("inherits");
             Add<CallsUpThroughABase>("calls");
         },
         2,
         {"calls:Update", "inherits:LateUpdate", "calls:Update", "inherits:LateUpdate"}},
        {"components made by their registered name, as scripts and scenes do, and copies",
         [](Engine& engine) {
             GameObject::Create("named")->AddComponent("ComponentPassTestLateOnly");
             engine.scenes().Copy(*Add<LateOnly>("original")->gameObject())->SetName("copy");
         },
         1,
         {"named:LateUpdate", "original:LateUpdate", "copy:LateUpdate"}},
        {"Start alone runs once; fixed steps run for started components only",
         [](Engine&) {
             // Two frames give only one FixedUpdate: in the first frame the fixed pass comes
             // before the component has started.
             Add<StartOnly>("s");
             Add<FixedOnly>("f");
         },
         2,
         {"s:Start", "f:FixedUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log().clear();
        {
            // A new engine per case keeps objects from leaking into the next one, and the inner
            // block ends it before the log is cleared for the last time.
            Engine engine;
            engine.time().SetFixedDeltaTime(kDt);
            c.build(engine);
            // Drops what the build itself logged, as the case that already steps the engine while
            // building does.
            Log().clear();
            for (int frame = 0; frame < c.frames; ++frame) engine.step(kDt);
            EXPECT_THAT(Log(), ElementsAreArray(c.expected));
        }
        Log().clear();
    }
}

}  // namespace
}  // namespace platform::testing
