/*
 * Checks tweens on a bare TweenManager, with no engine: end values, loops, delays, callbacks, time
 * scale, kills, scopes and restarts. A test binds a tween to local variables through a getter and
 * a setter, configures it with chained calls, advances the manager with run() in frames of 1/64 s
 * and compares. Because these frames add up exactly, a test can stop one frame before an event and
 * then step onto it. The lambdas hold references to locals, so those must live for as long as
 * frames run.
 */
#include "TweenTestSupport.h"

#include "platform/tween/TweenScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using tweentest::kDt;
using tweentest::run;
using tweentest::Vec3;

namespace {

// A value with a getter and a setter that counts its writes.
struct Target {
    Vec3 value;
    int writes = 0;
    // Captures this, so the Target must stay in place while a tween uses it; a copy would leave
    // the lambdas working on the old object.
    std::function<Vec3()> getter() {
        return [this] { return value; };
    }
    std::function<void(const Vec3&)> setter() {
        return [this](const Vec3& v) {
            value = v;
            ++writes;
        };
    }
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

struct KindCase {
    std::string name;
    Vec3 initial;
    std::function<std::shared_ptr<Tween>(TweenManager&, Target&)> make;  // all last 1 s
    Vec3 end;
};

TEST(Tween, EveryKindReachesItsEndValueAtItsDuration) {
    float floatValue = -1.0f;
    const std::vector<KindCase> cases{
        {"to", {0, 0, 0}, [](TweenManager& m, Target& t) { return m.to<Vec3>(t.getter(), t.setter(), {2, 4, 0}, 1.0f); }, {2, 4, 0}},
        {"relative", {1, 1, 1},
         [](TweenManager& m, Target& t) {
             auto tween = m.to<Vec3>(t.getter(), t.setter(), {1, 2, 0}, 1.0f);
             // The given value becomes an offset from the start: (1, 1, 1) + (1, 2, 0) = (2, 3,
             // 1).
             tween->setRelative();
             return tween;
         },
         {2, 3, 1}},
        {"from", {5, 5, 5},
         [](TweenManager& m, Target& t) {
             auto tween = m.to<Vec3>(t.getter(), t.setter(), {0, 0, 0}, 1.0f);
             // Turns the tween round: the given value becomes the start and the value held now
             // becomes the end, so this case finishes at 5.
             tween->from();
             expectNear(t.value, {0, 0, 0});  // jumps to the start at once
             return tween;
         },
         {5, 5, 5}},
        {"relative from", {5, 5, 5},
         [](TweenManager& m, Target& t) {
             auto tween = m.to<Vec3>(t.getter(), t.setter(), {1, 0, 0}, 1.0f);
             // The start is an offset as well: 5 + 1 = 6 on x, and the tween plays from there back
             // to 5.
             tween->from(true);
             expectNear(t.value, {6, 5, 5});
             return tween;
         },
         {5, 5, 5}},
        {"jump", {0, 0, 0}, [](TweenManager& m, Target& t) { return m.jump<Vec3>(t.getter(), t.setter(), {4, 0, 0}, {0, 2, 0}, 3, 1.0f); }, {4, 0, 0}},
        {"path", {0, 0, 0},
         [](TweenManager& m, Target& t) { return m.path<Vec3>(t.getter(), t.setter(), {{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}, 1.0f); }, {3, 1, 0}},
        {"relative path", {1, 0, 0},
         [](TweenManager& m, Target& t) {
             auto tween = m.path<Vec3>(t.getter(), t.setter(), {{1, 1, 0}, {2, 0, 0}}, 1.0f);
             tween->setRelative();
             return tween;
         },
         {3, 0, 0}},
        {"float value", {7, 7, 7},
         [&floatValue](TweenManager& m, Target& t) {
             // No getter is needed, since both ends are given. The callback writes x alone, so y
             // and z keep their 7.
             return m.value(0.0f, 10.0f, 1.0f, [&floatValue, &t](float v) {
                 floatValue = v;
                 t.value.x = v;
             });
         },
         {10, 7, 7}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        Target target{c.initial};
        int completions = 0;
        auto tween = c.make(tweens, target);
        tween->onComplete([&] { ++completions; });
        // Runs 63 frames, one short of the end, and the 64th follows below: completion must come
        // in exactly that frame.
        run(tweens, 1.0f - kDt);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(tween->isPlaying());
        run(tweens, kDt);
        EXPECT_EQ(completions, 1);
        expectNear(target.value, c.end);
        EXPECT_FALSE(tween->isActive());  // killed on completion by default
        EXPECT_EQ(tweens.activeCount(), 0);
    }
    // Compared exactly, unlike the vectors in the loop: the last frame must deliver the end value
    // itself.
    EXPECT_EQ(floatValue, 10.0f);
}

TEST(Tween, JumpRisesByItsOffsetInEveryArc) {
    TweenManager tweens;
    Target target;
    tweens.jump<Vec3>(target.getter(), target.setter(), {4, 0, 0}, {0, 2, 0}, 2, 1.0f)->setEase(Ease::Linear);
    // Two arcs share 1 s and 4 units of x, so each takes 0.5 s and 2 units. At 0.25 s the first is
    // at its middle: x is 1 and y has the full offset of 2.
    run(tweens, 0.25f);
    expectNear(target.value, {1, 2, 0});  // top of the first arc
    run(tweens, 0.25f);
    expectNear(target.value, {2, 0, 0});  // landed between the arcs
    run(tweens, 0.25f);
    expectNear(target.value, {3, 2, 0});
}

TEST(Tween, PathRunsThroughItsWaypointsAtEvenSpeed) {
    TweenManager tweens;
    Target target;
    auto tween = tweens.path<Vec3>(target.getter(), target.setter(), {{1, 1, 0}, {2, 0, 0}}, 1.0f);
    tween->setEase(Ease::Linear);
    float closestToBend = 1e9f;
    std::vector<float> stepLengths;
    Vec3 previous = target.value;
    for (int i = 0; i < 64; ++i) {
        tweens.update(kDt, kDt);
        closestToBend = std::min(closestToBend, tweentest::distance(target.value, {1, 1, 0}));
        stepLengths.push_back(tweentest::distance(previous, target.value));
        previous = target.value;
    }
    EXPECT_LT(closestToBend, 0.02f);
    const float length = tween->path().length();
    EXPECT_GT(length, 2.0f * std::sqrt(2.0f));  // a curve, not the two straight legs
    // With linear ease each of the 64 frames should cover 1/64 of the curve's length, give or take
    // a tenth of that. Frames bunched or stretched near the bend would fail here.
    for (float step : stepLengths) EXPECT_NEAR(step, length / 64.0f, length / 64.0f * 0.1f);
}

// Each row runs from 0 to 1 in 1 s per loop and is looked at twice: at checkAt, inside a later
// loop, and after 10 s, when the finite rows have long ended.
struct LoopCase {
    std::string name;
    int32_t loops;
    LoopType type;
    float checkAt;
    float valueThere;
    float finalValue;  // after 10 s
    int completions;
};

TEST(Tween, LoopsRestartYoyoAndIncrement) {
    // At 1.25 s the yoyo is a quarter of the way back, 1 - 0.25 = 0.75; at 2.25 s the odd one goes
    // forward again, 0.25. Incremental begins its third loop at 2, so 2.5 s gives 2.5. The endless
    // yoyo at 7.25 s is in its eighth pass, a backward one, hence 0.75, and ten whole passes bring
    // it to 0.
    const std::vector<LoopCase> cases{
        {"restart", 3, LoopType::Restart, 1.25f, 0.25f, 1.0f, 1},
        {"yoyo", 2, LoopType::Yoyo, 1.25f, 0.75f, 0.0f, 1},
        {"yoyo odd", 3, LoopType::Yoyo, 2.25f, 0.25f, 1.0f, 1},
        {"incremental", 3, LoopType::Incremental, 2.5f, 2.5f, 3.0f, 1},
        {"endless yoyo", Tween::kInfiniteLoops, LoopType::Yoyo, 7.25f, 0.75f, 0.0f, 0},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager tweens;
        float value = 0.0f;
        int completions = 0;
        auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
        tween->setLoops(c.loops, c.type).setEase(Ease::Linear).onComplete([&] { ++completions; });
        run(tweens, c.checkAt);
        EXPECT_NEAR(value, c.valueThere, 1e-4f);
        run(tweens, 10.0f - c.checkAt);
        EXPECT_NEAR(value, c.finalValue, 1e-4f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(tween->isActive(), c.loops == Tween::kInfiniteLoops);
    }
}

TEST(Tween, DelayWaitsAndStartValueIsReadWhenItEnds) {
    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> events;
    auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0f);
    tween->setDelay(0.5f).setEase(Ease::Linear).onStart([&] { events.push_back("start"); });
    run(tweens, 0.25f);
    value = 4.0f;  // changed while the tween waits
    run(tweens, 0.25f - kDt);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(value, 4.0f);
    // Brings the total to 1 s, half a second past the delay: 4 + (10 - 4) * 0.5 = 7. A start read
    // at creation would give 5.
    run(tweens, 0.5f + kDt);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_NEAR(value, 7.0f, 1e-4f);
}

TEST(Tween, CallbacksRunInLifeOrder) {
    TweenManager tweens;
    float value = 0.0f;
    std::vector<std::string> events;
    auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.25f);
    tween->onStart([&] { events.push_back("start"); })
        .onUpdate([&] {
            // Collapses a run of updates into one entry. back() needs a non-empty list, which
            // onStart ensures by pushing first.
            if (events.back() != "update") events.push_back("update");
        })
        .onComplete([&] { events.push_back("complete"); })
        .onKill([&] { events.push_back("kill"); });
    run(tweens, 1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "update", "complete", "kill"}));
}

TEST(Tween, UnscaledTweensIgnoreTheTimeScale) {
    TweenManager tweens;
    float scaled = 0.0f;
    float unscaled = 0.0f;
    bool scaledCall = false;
    bool unscaledCall = false;
    tweens.to<float>([&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 0.5f);
    tweens.to<float>([&] { return unscaled; }, [&](const float& v) { unscaled = v; }, 1.0f, 0.5f)->setIgnoreTimeScale(true);
    tweens.delayedCall(0.5f, [&] { unscaledCall = true; });  // unscaled unless asked otherwise
    tweens.delayedCall(0.5f, [&] { scaledCall = true; }, false);
    // The first argument is scaled time and the second real time: scaled tweens get 64 frames of
    // zero while a full second passes for the others.
    for (int i = 0; i < 64; ++i) tweens.update(0.0f, kDt);  // time scale 0
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FALSE(scaledCall);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_TRUE(unscaledCall);
}

TEST(Tween, DelayedCallFiresOnceAtItsTime) {
    TweenManager tweens;
    int calls = 0;
    tweens.delayedCall(0.5f, [&] { ++calls; });
    run(tweens, 0.5f - kDt);
    EXPECT_EQ(calls, 0);
    run(tweens, 2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Three tweens: two share id 7 and target a, one has id 8 and target b; all run 0 -> 1 in 1 s.
class TweenKill : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            auto tween = tweens.to<float>([this, i] { return values[i]; }, [this, i](const float& v) { values[i] = v; }, 1.0f, 1.0f);
            tween->setId(i < 2 ? 7 : 8).setTarget(i < 2 ? &a : &b);
            tween->onComplete([this, i] { ++completions[i]; }).onKill([this, i] { ++kills[i]; });
            handles.push_back(tween);
        }
        // Stops halfway, so a tween killed without completion rests strictly between its ends:
        // with the default OutQuad ease, 1 - 0.5 * 0.5 = 0.75.
        run(tweens, 0.5f);
    }
    TweenManager tweens;
    int a = 0, b = 0;
    float values[3] = {};
    int completions[3] = {};
    int kills[3] = {};
    // Keeps the tweens reachable after the manager has dropped them, so a test can ask a killed
    // one whether it is active.
    std::vector<std::shared_ptr<Tween>> handles;
};

TEST_F(TweenKill, ByIdWithoutCompletionLeavesValuesWhereTheyAre) {
    EXPECT_EQ(tweens.countById(7), 2);
    EXPECT_EQ(tweens.kill(7), 2);
    EXPECT_EQ(tweens.countById(7), 0);
    run(tweens, 1.0f);
    EXPECT_LT(values[0], 1.0f);
    EXPECT_EQ(completions[0] + completions[1], 0);
    EXPECT_EQ(kills[0] + kills[1], 2);
    EXPECT_EQ(values[2], 1.0f);  // id 8 ran on
    EXPECT_EQ(tweens.kill(7), 0);
}

TEST_F(TweenKill, ByIdWithCompletionJumpsToTheEnd) {
    EXPECT_EQ(tweens.kill(8, true), 1);
    EXPECT_EQ(values[2], 1.0f);
    EXPECT_EQ(completions[2], 1);
    EXPECT_EQ(kills[2], 1);
    EXPECT_LT(values[0], 1.0f);
}

TEST_F(TweenKill, ByTargetWithAndWithoutCompletion) {
    EXPECT_EQ(tweens.countByTarget(&a), 2);
    EXPECT_EQ(tweens.killTarget(&a, true), 2);
    EXPECT_EQ(completions[0] + completions[1], 2);
    EXPECT_EQ(values[0], 1.0f);
    EXPECT_EQ(tweens.killTarget(&b), 1);
    EXPECT_EQ(completions[2], 0);
    EXPECT_FALSE(handles[2]->isActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenKill, KillAllAndKillFromInsideACallback) {
    // The manager is told to drop its tweens while it is updating them, this one included, and the
    // three must still get three onKill calls in total.
    handles[0]->onUpdate([this] { tweens.killAll(); });
    run(tweens, kDt);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(kills[0] + kills[1] + kills[2], 3);
}

TEST_F(TweenKill, KillsFromCompletionCallbacksOfAKill) {
    handles[0]->onComplete([this] { EXPECT_EQ(tweens.kill(8), 1); });
    // Returns 2, not 3: the tween with id 8 falls to the nested kill and is counted there, so it
    // gets no second onKill here.
    EXPECT_EQ(tweens.killAll(true), 2);
    EXPECT_EQ(completions[1], 1);
    EXPECT_EQ(completions[2], 0);  // killed by the callback before killAll reached it
    EXPECT_EQ(kills[0] + kills[1] + kills[2], 3);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST(Tween, CompletingAWaitingTweenStartsItFirst) {
    TweenManager tweens;
    float value = 3.0f;
    auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    tween->setRelative().setDelay(5.0f);
    // No frame has run and the whole delay remains, so the relative end is not known yet. The kill
    // has to read the start of 3 first and then write 3 + 1 = 4.
    tween->kill(true);
    EXPECT_EQ(value, 4.0f);
}

TEST(Tween, KeptAliveTweenCanBeRestarted) {
    TweenManager tweens;
    float value = 0.0f;
    int completions = 0;
    auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 0.5f);
    // Without auto-kill a finished tween stays with the manager, can be found by its id and can be
    // played again, completing a second time.
    tween->setAutoKill(false).setId(3).onComplete([&] { ++completions; });
    run(tweens, 1.0f);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(tweens.countById(3), 1);
    tween->restart();
    EXPECT_EQ(value, 0.0f);  // back at its start value
    run(tweens, 1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST(Tween, PausedTweenHolds) {
    TweenManager tweens;
    float value = 0.0f;
    auto tween = tweens.to<float>([&] { return value; }, [&](const float& v) { value = v; }, 1.0f, 1.0f);
    run(tweens, 0.25f);
    const float held = value;
    tween->pause();
    // These two seconds must not count: after play() the remaining 0.75 s completes the duration.
    run(tweens, 2.0f);
    EXPECT_EQ(value, held);
    tween->play();
    run(tweens, 0.75f);
    EXPECT_EQ(value, 1.0f);
}

TEST(Tween, ScopeKillsItsOwnTweensOnly) {
    TweenManager tweens;
    float values[3] = {};
    auto make = [&](int i) {
        return tweens.to<float>([&values, i] { return values[i]; }, [&values, i](const float& v) { values[i] = v; }, 1.0f, 1.0f);
    };
    // Declared outside the block so the handles outlive battle, whose destruction kills the tweens
    // that joined it.
    std::shared_ptr<Tween> joinedByEntering, joinedExplicitly, outside;
    {
        TweenScope battle(tweens);
        // Between enter() and leave() new tweens join the scope by themselves. One made later
        // joins only through setScope, and the tween without it runs on.
        battle.enter();
        joinedByEntering = make(0);
        battle.leave();
        outside = make(1);
        joinedExplicitly = make(2);
        joinedExplicitly->setScope(battle);
        EXPECT_EQ(tweens.currentScope(), 0u);
        run(tweens, 0.25f);
    }
    EXPECT_FALSE(joinedByEntering->isActive());
    EXPECT_FALSE(joinedExplicitly->isActive());
    EXPECT_TRUE(outside->isActive());
    run(tweens, 1.0f);
    EXPECT_LT(values[0], 1.0f);
    EXPECT_EQ(values[1], 1.0f);
}

TEST(Tween, ScopeKillWithCompletion) {
    TweenManager tweens;
    TweenScope scope(tweens);
    int calls = 0;
    tweens.delayedCall(3.0f, [&] { ++calls; })->setScope(scope);
    // Completing a delayed call runs it at once, 3 s early and without a frame.
    EXPECT_EQ(scope.kill(true), 1);
    EXPECT_EQ(calls, 1);
}

TEST(Tween, StopsQuietlyOnceItsTargetIsGone) {
    TweenManager tweens;
    Target target;
    bool alive = true;
    int completions = 0;
    int kills = 0;
    auto tween = tweens.to<Vec3>(target.getter(), target.setter(), {1, 1, 1}, 1.0f);
    // The second argument is asked whether the target still lives. Once it says no, the tween is
    // killed without a completion and its setter is not called again.
    tween->setTarget(&target, [&] { return alive; }).onComplete([&] { ++completions; }).onKill([&] { ++kills; });
    run(tweens, 0.25f);
    const int writes = target.writes;
    EXPECT_GT(writes, 0);
    alive = false;
    run(tweens, 1.0f);
    EXPECT_EQ(target.writes, writes);
    EXPECT_FALSE(tween->isActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(tweens.killTarget(&target, true), 0);
}

TEST(Tween, CapacityIsOnlyAStart) {
    TweenManager tweens;
    tweens.setCapacity(2, 1);
    std::vector<float> values(10, 0.0f);
    // Ten tweens against a capacity of 2: the manager has to grow, and none of them may be lost.
    for (std::size_t i = 0; i < values.size(); ++i) {
        tweens.to<float>([&values, i] { return values[i]; }, [&values, i](const float& v) { values[i] = v; }, 1.0f, 0.25f);
    }
    EXPECT_EQ(tweens.activeCount(), 10);
    run(tweens, 0.25f);
    EXPECT_EQ(values, std::vector<float>(10, 1.0f));
}

TEST(Tween, CustomCurveAndDefaultEase) {
    TweenManager tweens;
    EXPECT_EQ(tweens.defaultEase(), Ease::OutQuad);
    float curved = 0.0f;
    float byDefault = 0.0f;
    // A step curve: progress below 0.5 maps to 0 and the rest to 1, so 0.25 s gives 0 and 0.75 s
    // gives 1.
    tweens.to<float>([&] { return curved; }, [&](const float& v) { curved = v; }, 1.0f, 1.0f)->setEaseCurve([](float t) {
        return t < 0.5f ? 0.0f : 1.0f;
    });
    tweens.to<float>([&] { return byDefault; }, [&](const float& v) { byDefault = v; }, 1.0f, 1.0f);
    run(tweens, 0.25f);
    EXPECT_EQ(curved, 0.0f);
    // OutQuad at a quarter of the time: 1 - 0.75 * 0.75 = 0.4375.
    EXPECT_NEAR(byDefault, 0.4375f, 1e-5f);
    run(tweens, 0.5f);
    EXPECT_EQ(curved, 1.0f);
}

}  // namespace
