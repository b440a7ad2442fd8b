/*
 * Runs tweens through a real engine's frames and checks where they leave transforms and colours,
 * when they stop and what can kill them. The fixture gives each test a fresh engine with a moved
 * and scaled parent and its child, and takes the tween manager that belongs to that engine. A test
 * starts tweens on it, advances time with stepFor, which calls Engine::step in frames of 1/64 s,
 * and reads the values back from the objects.
 */
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/ColorTweens.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 64.0f;

void stepFor(Engine& engine, float seconds) {
    // Stopping half a frame early keeps rounding from adding a step: for 0.5 s the last t that
    // passes is 31/64, which gives 32 frames.
    for (float t = 0.0f; t < seconds - kDt / 2.0f; t += kDt) engine.step(kDt);
}

void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A parent moved and scaled, so world and local positions differ.
class EngineTweens : public ::testing::Test {
protected:
    void SetUp() override {
        parent = GameObject::Create("parent");
        // With the parent at x 10 and scale 2, a child's local (1, 0, 0) is world (12, 0, 0), so a
        // tween that mixes up the two spaces misses its end.
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalScale({2, 2, 1});
        child = GameObject::Create("child", parent);
    }
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // obtained from the engine.
    TweenManager& tweens = tweenManagerOf(engine);
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
};

struct TransformCase {
    std::string name;
    std::function<void(TweenManager&, Transform&)> start;  // each lasts 0.5 s
    std::function<void(Transform&)> check;
};

TEST_F(EngineTweens, TransformTweensReachTheirEndsThroughTheFrameLoop) {
    const std::vector<TransformCase> cases{
        {"world move", [](TweenManager& m, Transform& t) { moveTo(m, t, {4, 2, 0}, 0.5f); },
         [](Transform& t) { expectNear(t.position(), {4, 2, 0}); }},
        {"local move", [](TweenManager& m, Transform& t) { moveTo(m, t, {4, 2, 0}, 0.5f, Space::Local); },
         [](Transform& t) { expectNear(t.localPosition(), {4, 2, 0}); }},
        {"one axis, relative",
         [](TweenManager& m, Transform& t) {
             t.SetLocalPosition({1, 1, 1});
             // Relative makes -0.5 an offset from the current Y: 1 - 0.5 = 0.5, while X and Z keep
             // their 1.
             moveAxisTo(m, t, Axis::Y, -0.5f, 0.5f, Space::Local)->setRelative();
         },
         [](Transform& t) { expectNear(t.localPosition(), {1, 0.5f, 1}); }},
        {"scale", [](TweenManager& m, Transform& t) { scaleTo(m, t, {0.5f, 0.5f, 1}, 0.5f); },
         [](Transform& t) { expectNear(t.localScale(), {0.5f, 0.5f, 1}); }},
        {"rotate", [](TweenManager& m, Transform& t) { rotateTo(m, t, -90.0f, 0.5f, Space::Local); },
         [](Transform& t) { EXPECT_NEAR(t.localRotation(), -90.0f, 1e-4f); }},
        {"path with z held",
         [](TweenManager& m, Transform& t) {
             t.SetPosition({0, 0, 5});
             PathOptions options;
             options.lockZ = true;
             pathTo(m, t, {{1, 1, -3}, {3, 0, 7}}, 0.5f, options);
         },
         [](Transform& t) { expectNear(t.position(), {3, 0, 5}); }},
        {"jump", [](TweenManager& m, Transform& t) { jumpTo(m, t, {12, 0, 0}, 1.0f, 2, 0.5f); },
         [](Transform& t) { expectNear(t.position(), {12, 0, 0}); }},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Create(c.name, parent);
        c.start(tweens, object->transform());
        stepFor(engine, 0.5f);
        c.check(object->transform());
    }
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(EngineTweens, PathWithHeldZStaysAtItsDepthAllAlong) {
    child->transform().SetPosition({0, 0, 5});
    PathOptions options;
    options.lockZ = true;
    pathTo(tweens, child->transform(), {{1, 1, -3}, {3, 0, 7}}, 0.5f, options);
    // Checking in each of the 32 frames catches a depth that drifts on the way and returns by the
    // end, which the table of cases would miss.
    for (int i = 0; i < 32; ++i) {
        engine.step(kDt);
        EXPECT_NEAR(child->transform().position().z, 5.0f, 1e-4f);
    }
}

TEST_F(EngineTweens, TimeScaleReachesOnlyScaledTweens) {
    GameObject* other = GameObject::Create("other");
    moveTo(tweens, child->transform(), {1, 0, 0}, 0.5f, Space::Local);
    moveTo(tweens, other->transform(), {1, 0, 0}, 0.5f, Space::Local)->setIgnoreTimeScale(true);
    // Set after both tweens exist: the scale acts on frames as they run and is not fixed when a
    // tween is created.
    engine.time().SetTimeScale(0.0f);
    stepFor(engine, 1.0f);
    expectNear(child->transform().localPosition(), {0, 0, 0});
    expectNear(other->transform().localPosition(), {1, 0, 0});
}

TEST_F(EngineTweens, KilledByTransformButNotByItsObject) {
    moveTo(tweens, child->transform(), {1, 0, 0}, 0.5f, Space::Local);
    // The tween's target is the Transform, so the GameObject's address matches nothing. Killing by
    // the Transform with completion puts the child at its end without another frame.
    EXPECT_EQ(tweens.killTarget(child), 0);
    EXPECT_EQ(tweens.killTarget(&child->transform(), true), 1);
    expectNear(child->transform().localPosition(), {1, 0, 0});
}

TEST_F(EngineTweens, TweenOfADestroyedObjectStopsWithoutTouchingIt) {
    int completions = 0;
    int kills = 0;
    auto move = moveTo(tweens, child->transform(), {1, 0, 0}, 1.0f);
    move->onComplete([&] { ++completions; }).onKill([&] { ++kills; });
    auto sequence = tweens.sequence();
    // The scale is due at 0.5 s, but the child is destroyed at 0.25 s, so the sequence reaches
    // this element when its target is already gone.
    sequence->appendInterval(0.5f).append(scaleTo(tweens, child->transform(), {3, 3, 3}, 0.5f));
    stepFor(engine, 0.25f);
    Object::Destroy(child);
    child = nullptr;
    engine.step(kDt);  // torn down at the end of a phase; memory gone once nothing holds it
    stepFor(engine, 2.0f);
    EXPECT_FALSE(move->isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(sequence->isActive());  // the sequence ran out; its scale never touched the object
}

// A colour-bearing engine component, as a sprite renderer would be.
struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
};
class Tinted final : public Component, public ColorTarget<Rgba> {
public:
    Rgba tweenColor() const override { return color; }
    void setTweenColor(const Rgba& c) override { color = c; }
    Rgba color;
};

TEST_F(EngineTweens, FadeOfADestroyedComponentStops) {
    auto* tinted = child->AddComponent<Tinted>();
    auto fade = fadeTo<Rgba>(tweens, *tinted, 0.0f, 1.0f);
    stepFor(engine, 0.25f);
    EXPECT_LT(tinted->color.a, 1.0f);
    Object::Destroy(child);
    stepFor(engine, 1.0f);
    EXPECT_FALSE(fade->isActive());
}

TEST_F(EngineTweens, OneManagerPerEngine) {
    EXPECT_EQ(&tweenManagerOf(engine), &tweens);
    int calls = 0;
    // Scheduled on the engine's own manager, the call fires within the 16 engine frames that make
    // up 0.25 s.
    tweens.delayedCall(0.25f, [&] { ++calls; });
    stepFor(engine, 0.25f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
