#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Probe.h"

namespace platform::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kDt = 0.125f;

TEST(ComponentLifecycle, RunsEachHookInOrderAndStartOnce) {
    CallLog log;  // outlives the engine, which logs as it shuts down
    Engine engine;
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Probe>(log);
    EXPECT_THAT(Take(log), ElementsAre("a:Awake", "a:OnEnable"));

    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("a:Update", "a:LateUpdate"));

    object->SetActive(false);
    EXPECT_THAT(Take(log), ElementsAre("a:OnDisable"));
    engine.step(kDt);
    EXPECT_THAT(Take(log), IsEmpty());
    object->SetActive(true);
    EXPECT_THAT(Take(log), ElementsAre("a:OnEnable"));

    ObjectRef<GameObject> ref(object);
    Object::Destroy(object);
    Object::Destroy(object);
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_THAT(Take(log), IsEmpty());  // torn down at the end of the next phase
    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("a:OnDisable", "a:OnDestroy"));
    engine.step(kDt);
    EXPECT_THAT(Take(log), IsEmpty());
}

TEST(ComponentLifecycle, ComponentsFollowTheirObjectsActiveStateAndEnabledFlag) {
    CallLog log;  // outlives the engine, which logs as it shuts down
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>(log);
    EXPECT_THAT(Take(log), IsEmpty());  // no Awake on an inactive object
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(Take(log), ElementsAre("child:Awake", "child:OnEnable"));
    probe->SetEnabled(false);
    EXPECT_THAT(Take(log), ElementsAre("child:OnDisable"));
    engine.step(kDt);
    EXPECT_THAT(Take(log), IsEmpty());  // a disabled component neither starts nor updates
    probe->SetEnabled(true);
    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("child:OnEnable", "child:Start", "child:Update", "child:LateUpdate"));

    // Never awake, never destroyed: a component that slept through its life gets no callbacks.
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Probe>(log);
    Object::Destroy(sleeper);
    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("child:Update", "child:LateUpdate"));
}

TEST(ComponentLifecycle, ObjectsCreatedAndDestroyedDuringUpdate) {
    CallLog log;  // outlives the engine, which logs as it shuts down
    Engine engine;
    GameObject* spawner = GameObject::Create("spawner");
    GameObject* victim = GameObject::Create("victim");
    GameObject* other = GameObject::Create("other");
    auto* spawnerProbe = spawner->AddComponent<Probe>(log);
    victim->AddComponent<Probe>(log);
    other->AddComponent<Probe>(log);
    engine.step(kDt);
    Take(log);

    ObjectRef<GameObject> victimRef(victim);
    spawnerProbe->onUpdate = [&](Probe& self) {
        GameObject::Create("spawned")->AddComponent<Probe>(log);
        Object::Destroy(victim);
        Object::Destroy(&self);  // a component alone
    };
    engine.step(kDt);
    // The new component wakes at once but starts next frame; the destroyed ones get no further
    // callbacks and are torn down when the update phase ends, before any LateUpdate.
    EXPECT_THAT(Take(log), ElementsAre("spawner:Update", "spawned:Awake", "spawned:OnEnable", "other:Update",
                                       "victim:OnDisable", "victim:OnDestroy", "spawner:OnDisable",
                                       "spawner:OnDestroy", "other:LateUpdate"));
    EXPECT_FALSE(victimRef.IsAlive());
    EXPECT_EQ(spawner->GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(spawner->activeInHierarchy());

    engine.step(kDt);
    // All due Starts run before the frame's first Update.
    EXPECT_THAT(Take(log), ElementsAre("spawned:Start", "other:Update", "spawned:Update", "other:LateUpdate",
                                       "spawned:LateUpdate"));
}

// A teardown forced in the middle of the update pass frees the later components at once: the
// rest of the pass passes over them without touching them.
TEST(ComponentLifecycle, ComponentsFreedDuringThePassAreSkipped) {
    CallLog log;
    Engine engine;
    auto* spawnerProbe = GameObject::Create("spawner")->AddComponent<Probe>(log);
    GameObject* victim = GameObject::Create("victim");
    victim->AddComponent<Probe>(log);
    GameObject::Create("other")->AddComponent<Probe>(log);
    engine.step(kDt);
    Take(log);

    std::weak_ptr<Object> victimComponent = victim->components().front();
    spawnerProbe->onUpdate = [&](Probe&) {
        Object::Destroy(victim);
        engine.flushDestroyed();
    };
    engine.step(kDt);
    EXPECT_TRUE(victimComponent.expired());
    EXPECT_THAT(Take(log), ElementsAre("spawner:Update", "victim:OnDisable", "victim:OnDestroy", "other:Update",
                                       "spawner:LateUpdate", "other:LateUpdate"));
}

TEST(ComponentLifecycle, DestroyingAParentTakesItsChildrenAndTheirReferences) {
    CallLog log;  // outlives the engine, which logs as it shuts down
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    auto* probe = child->AddComponent<Probe>(log);
    ObjectRef<GameObject> childRef(child);
    ObjectRef<Probe> probeRef(probe);
    Take(log);

    Object::Destroy(parent);
    EXPECT_FALSE(childRef.IsAlive());
    EXPECT_FALSE(probeRef.IsAlive());
    EXPECT_EQ(probeRef.Get(), nullptr);
    engine.step(kDt);
    EXPECT_THAT(Take(log), ElementsAre("child:OnDisable", "child:OnDestroy"));
    EXPECT_TRUE(engine.scenes().activeScene().roots().empty());
    EXPECT_EQ(probeRef.Get(), nullptr);
}

TEST(ComponentLifecycle, EngineShutdownDestroysEverything) {
    CallLog log;
    {
        Engine engine;
        GameObject::Create("a")->AddComponent<Probe>(log);
        GameObject* kept = GameObject::Create("kept");
        kept->AddComponent<Probe>(log);
        GameObject::DontDestroyOnLoad(kept);
        Take(log);
    }
    EXPECT_THAT(log, ElementsAre("a:OnDisable", "a:OnDestroy", "kept:OnDisable", "kept:OnDestroy"));
    EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace platform::testing
