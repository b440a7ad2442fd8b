/*
 * Covers two kinds of single instance made on first use: a component that lives on a scene object,
 * and a plain object that can be freed by a call. Jukebox counts its Init and Dispose calls, so
 * the tests can tell whether a found, duplicate or destroyed instance went through them. The
 * component tests need a running engine and step it after Destroy before looking at the result;
 * the plain one needs no engine.
 */
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/root/Singleton.h"
#include "app/root/SingletonComponent.h"
#include "app/root/StandInManagers.h"
#include "platform/core/GameObject.h"

namespace {

namespace probes {
// Counts its hooks so the tests see which instance was initialised and disposed.
class Jukebox : public SingletonComponent<Jukebox> {
public:
    void Init() override { ++inits; }
    void Dispose() override { ++disposals; }
    // Static, so the counts can still be read after the component is gone.
    static inline int inits = 0;
    static inline int disposals = 0;
};
}  // namespace probes
using probes::Jukebox;

class SingletonComponentTest : public ::testing::Test {
protected:
    // The counts would otherwise carry over from the test before.
    SingletonComponentTest() { Jukebox::inits = Jukebox::disposals = 0; }
    apptest::AppEngine app;
};

TEST_F(SingletonComponentTest, MissingInstanceIsCreatedOnAnObjectNamedAfterTheType) {
    AudioManager* audio = AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->gameObject()->name(), "AudioManager");
    EXPECT_EQ(AudioManager::Instance(), audio);

    Jukebox* jukebox = Jukebox::Instance();
    EXPECT_EQ(jukebox->gameObject()->name(), "Jukebox");  // namespaces are not part of the name
    EXPECT_EQ(Jukebox::inits, 1);
    // Kept across scene loads.
    app.LoadSceneOf("next", {});
    EXPECT_EQ(Jukebox::Instance(), jukebox);
}

TEST_F(SingletonComponentTest, AnInstanceInTheSceneIsFoundInsteadOfCreated) {
    app.LoadSceneOf("start", {"AudioRoot"});
    Jukebox* placed = platform::GameObject::Find("AudioRoot")->AddComponent<Jukebox>();
    // The scene is searched before anything is created, so no "Jukebox" object appears.
    EXPECT_EQ(Jukebox::Instance(), placed);
    EXPECT_EQ(platform::GameObject::Find("Jukebox"), nullptr);
}

TEST_F(SingletonComponentTest, DestroyingTheInstanceDisposesItAndTheNextInstanceIsFresh) {
    // An ObjectRef can still be asked whether its target is alive after the destruction, when a
    // raw pointer would dangle.
    platform::ObjectRef<Jukebox> first(Jukebox::Instance());
    platform::ObjectRef<platform::GameObject> firstObject(first->gameObject());
    platform::Object::Destroy(first.Get());
    app.Step();
    EXPECT_EQ(Jukebox::disposals, 1);
    EXPECT_FALSE(firstObject.IsAlive());  // its object goes with it

    platform::ObjectRef<Jukebox> second(Jukebox::Instance());
    EXPECT_TRUE(second.IsAlive());
    EXPECT_NE(second, first);
    EXPECT_EQ(Jukebox::inits, 2);
}

TEST_F(SingletonComponentTest, ADuplicateIsInitialisedButItsDestructionLeavesTheInstance) {
    Jukebox* instance = Jukebox::Instance();
    // Adding the component runs Init on it too, hence two inits, but the first instance keeps its
    // place.
    Jukebox* duplicate = platform::GameObject::Create("Other")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::inits, 2);
    EXPECT_EQ(Jukebox::Instance(), instance);

    platform::Object::Destroy(duplicate->gameObject());
    app.Step();
    // Dispose belongs to the current instance, so losing the duplicate leaves the count at 0.
    EXPECT_EQ(Jukebox::disposals, 0);
    EXPECT_EQ(Jukebox::Instance(), instance);
    EXPECT_FALSE(instance->IsDestroyed());
}

struct Counter : Singleton<Counter> {
    Counter() { ++made; }
    int value = 0;
    static inline int made = 0;
};

TEST(SingletonTest, FreeInstanceMakesTheNextInstanceANewObject) {
    // Drops an instance left from an earlier run in this process, so that made starts from zero
    // with none alive.
    Counter::FreeInstance();
    Counter::made = 0;
    Counter::Instance().value = 7;
    EXPECT_EQ(Counter::Instance().value, 7);
    Counter::FreeInstance();
    // The 7 went with the freed object; 0 is the default value of a new one.
    EXPECT_EQ(Counter::Instance().value, 0);
    EXPECT_EQ(Counter::made, 2);
}

}  // namespace
