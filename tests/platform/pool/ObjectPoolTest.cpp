/*
 * Follows pooled copies of a template through their life: made ahead and inactive, handed out by
 * Spawn, taken back by Despawn, and destroyed with the pool. The fixture binds a pool to a holder
 * object and parses a template whose Tracker counts the spawn and despawn calls. The tests compare
 * those counts with the pool's own numbers of free and spawned copies, and misuse the pool on
 * purpose to see that its books stay right.
 */
#include "platform/pool/ObjectPool.h"

#include <gmock/gmock.h>

#include "platform/anim/AnimTestSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Template.h"

namespace platform::testing {
namespace {

struct Tracker : Component, PoolListener {
    int spawned = 0, despawned = 0;
    void OnSpawned() override { ++spawned; }
    void OnDespawned() override { ++despawned; }
};

class ObjectPoolTest : public AnimFixture {
protected:
    ObjectPoolTest() {
        // The template names the component by its type string, so the type is registered before
        // any copy is made.
        ComponentRegistry::Instance().Register<Tracker>("Tracker");
        holder = GameObject::Create("SpawnPool_Battle");
        pool = ObjectPool::Bind(holder);
        // The position and the rotation of 45 are deliberately not zero, so a spawned copy at the
        // origin proves that Spawn reset it.
        star = Template::Parse("eff_star", R"({"name": "eff_star", "transform": {"position": [3, 4, 0], "rotation": 45},
            "components": [{"type": "Tracker"}], "children": [{"name": "glow"}]})");
    }
    GameObject* holder;
    ObjectPool* pool;
    std::shared_ptr<Template> star;
};

TEST_F(ObjectPoolTest, RegisterPreloadsInactiveCopies) {
    pool->Register(star, 10);
    EXPECT_EQ(holder->childCount(), 10u);
    for (std::size_t i = 0; i < holder->childCount(); ++i) EXPECT_FALSE(holder->GetChild(i)->activeSelf());
    EXPECT_EQ(pool->FreeCount("eff_star"), 10);
    pool->Register(star, 4);  // a smaller count makes no more
    EXPECT_EQ(holder->childCount(), 10u);
    EXPECT_EQ(ObjectPool::Bind(holder), pool);
}

TEST_F(ObjectPoolTest, SpawnHandsOutAnActiveCopyAtTheOrigin) {
    pool->Register(star, 1);
    GameObject* a = pool->Spawn("eff_star");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(a->transform().rotation(), 0.0f);
    EXPECT_NE(a->FindChild("glow"), nullptr);
    a->transform().SetPosition({5, 5, 0});
    GameObject* b = pool->Spawn("eff_star");  // none free: a new one
    EXPECT_NE(a, b);
    EXPECT_EQ(pool->SpawnedCount("eff_star"), 2);
    GameObject* parked = GameObject::Create("EffRoot");
    pool->Despawn(a, parked);
    EXPECT_EQ(a->parent(), parked);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->Spawn("eff_star"), a);  // the same instance again, reset
    EXPECT_EQ(a->transform().position(), (Vector3{0, 0, 0}));
    // Two spawns and one despawn: preloading the copy did not count as either.
    EXPECT_EQ(a->GetComponent<Tracker>()->spawned, 2);
    EXPECT_EQ(a->GetComponent<Tracker>()->despawned, 1);
}

TEST_F(ObjectPoolTest, DespawnIsIdempotentAndHarmlessOnStrangers) {
    pool->Register(star, 2);
    GameObject* a = pool->Spawn("eff_star");
    pool->Despawn(a);
    // The second call finds the copy already free and must not notify the listener or add it to
    // the free ones again.
    pool->Despawn(a);
    EXPECT_EQ(a->GetComponent<Tracker>()->despawned, 1);
    EXPECT_EQ(pool->FreeCount("eff_star"), 2);
    GameObject* stranger = GameObject::Create("stranger");
    pool->Despawn(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    pool->Despawn(nullptr);
    GameObject* b = pool->Spawn("eff_star");
    Object::Destroy(b);
    pool->Despawn(b);  // destroyed in the same phase: still harmless
    engine.step(kFrame);
    EXPECT_EQ(pool->SpawnedCount("eff_star"), 0);
    EXPECT_EQ(pool->Spawn("nothing_registered"), nullptr);
    // Of all the odd calls in this test, just one leaves a warning.
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(ObjectPoolTest, DespawnAllThenDestroyPool) {
    pool->Register(star, 3);
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn("eff_star"));
    pool->DespawnAll();
    for (GameObject* o : out) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pool->SpawnedCount("eff_star"), 0);
    // A weak reference, because the raw pointer may not be followed once the pool has destroyed
    // its copies.
    ObjectRef<GameObject> first(out.front());
    pool->DestroyPool();
    EXPECT_FALSE(first.IsAlive());
    EXPECT_FALSE(pool->IsRegistered("eff_star"));
    EXPECT_EQ(pool->Spawn("eff_star"), nullptr);
}

TEST_F(ObjectPoolTest, AListenerThatDespawnsInsideSpawnLeavesThePoolSound) {
    pool->Register(star, 1);
    struct Bouncer : Component, PoolListener {
        ObjectPool* pool = nullptr;
        void OnSpawned() override { pool->Despawn(gameObject()); }
    };
    GameObject* a = pool->Spawn("eff_star");
    pool->Despawn(a);
    // Added while the copy lies free, so the pool pointer is set before the next OnSpawned uses
    // it.
    a->AddComponent<Bouncer>()->pool = pool;
    GameObject* again = pool->Spawn("eff_star");
    // Spawn still returns the copy, although its listener has already given it back: it counts as
    // free, once, and not as spawned.
    EXPECT_EQ(again, a);
    EXPECT_FALSE(pool->IsSpawned(a));
    EXPECT_EQ(pool->FreeCount("eff_star"), 1);
}

}  // namespace
}  // namespace platform::testing
