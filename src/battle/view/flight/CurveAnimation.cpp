/*
 * Moves collected objects along curves and computes the matching timings. Mission flights are
 * handed to MissionFlight with this class's constants, while curtain flights are built here as one
 * value tween from 0 to 1 whose update moves the object, switches its sorting order and starts its
 * shrink. Both return without calling the completion when the target or the engine is missing.
 */
#include "battle/view/flight/CurveAnimation.h"

#include <algorithm>
#include <cmath>

#include <memory>
#include <utility>

#include "battle/view/BattleManager.h"
#include "battle/view/flight/BezierHelper.h"
#include "battle/view/flight/FishAnimation.h"
#include "battle/view/flight/MissionFlight.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/SpriteRenderer.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TransformTweens.h"

using platform::Vector3;

// Uses the same wait, flight and shrink figures that CollectMissionTarget passes to Fly; the two
// must change together, or callers timing on this result drift from the real landing.
float CurveAnimation::MissionTargetEndTime(float delay) {
    return MissionFlight::LandingTime({{}, {}, kMissionWait, kMissionFlyTime, MissionFlight::Shrink{MissionTargetScale, delay, kMissionScaleTime}});
}

// From (4, 2) to (0, 5) the horizontal distance is 4 and the vertical 3, so c1 is (4, -1) and c2
// is (1.2, 0.3).
CurveAnimation::CurtainControls CurveAnimation::CurtainTargetControls(Vector3 from, Vector3 to) {
    const float across = std::fabs(from.x - to.x);
    return {{from.x, from.y - std::fabs(from.y - to.y), from.z},
            {from.x >= to.x ? to.x + 0.3f * across : to.x - 0.3f * across, to.y - 4.7f, to.z}};
}

// A trail of 4 units takes 0.5 s.
float CurveAnimation::TrailTime(Vector3 from, Vector3 to) { return BezierHelper::Length(to - from) * kTrailSecondsPerUnit; }

namespace {

void setFirstSpriteOrder(platform::GameObject& object, int32_t order) {
    if (auto* sprite = object.GetComponentInChildren<platform::SpriteRenderer>()) sprite->SetSortingOrder(order);
}

// Runs make with the battle's tween scope entered when there is a battle.
template <typename F>
void battleScoped(F make) {
    if (BattleManager* battle = BattleManager::getInstance()) battle->scopedTweens(make);
    else make();
}

}  // namespace

void CurveAnimation::CollectMissionTarget(platform::GameObject* target, Vector3 from, Vector3 to, Completion onComplete, float delay) {
    platform::Engine* engine = platform::Engine::Current();
    if (!target || !engine) return;
    target->transform().SetPosition(from);
    setFirstSpriteOrder(*target, 1);
    MissionFlight::Fly(target, {from, to, kMissionWait, kMissionFlyTime, MissionFlight::Shrink{MissionTargetScale, delay, kMissionScaleTime}},
                       [onComplete = std::move(onComplete)](const SpawnedRef&) {
                           if (onComplete) onComplete();
                       });
}

void CurveAnimation::CollectCurtainTarget(platform::GameObject* target, Vector3 from, Vector3 to, float duration, int32_t num,
                                          Completion onComplete, platform::EaseCurve curve, float delay) {
    platform::Engine* engine = platform::Engine::Current();
    if (!target || !engine) return;
    const CurtainControls controls = CurtainTargetControls(from, to);
    // Before the middle a higher number lies further back, afterwards further forward: number 5
    // goes from -127 to -117, number 6 from -128 to -116.
    setFirstSpriteOrder(*target, CurtainOrderBefore(num));
    const platform::ObjectRef<platform::GameObject> ref(target);
    // The landing shrink, once started; the flight's end completes it.
    auto shrink = std::make_shared<std::shared_ptr<platform::Tween>>();
    // Shared state, because the update runs many times and the order should switch once.
    auto reordered = std::make_shared<bool>(false);
    auto& tweens = platform::tweenManagerOf(*engine);
    battleScoped([&] {
        auto fly = tweens.value(0.0f, 1.0f, duration, [ref, controls, from, to, num, shrink, reordered, &tweens](float t) {
            platform::GameObject* object = ref.Get();
            if (!object) return;
            object->transform().SetPosition(BezierHelper::Cubic(from, controls.c1, controls.c2, to, t));
            // The null check keeps later updates from starting a second shrink. The threshold is
            // tested against the eased value, so the curve decides when it is passed.
            if (t > 0.97f && !*shrink) {
                auto tween = platform::scaleTo(tweens, object->transform(), Vector3::One() * 0.8f, 0.5f);
                tween->setTarget(&object->transform(), platform::aliveWhile(*object));
                *shrink = tween;
            }
            if (t > 0.5f && !*reordered) {
                *reordered = true;
                setFirstSpriteOrder(*object, CurtainOrderAfter(num));
            }
        });
        fly->setDelay(delay).setTarget(target, platform::aliveWhile(*target));
        if (curve) fly->setEaseCurve(std::move(curve));
        fly->onComplete([shrink, onComplete = std::move(onComplete)] {
            // The 0.5 s shrink usually outlasts the flight: over a linear 1 s flight it starts
            // near 0.97 s. Completing it first means onComplete finds the object at its final 0.8
            // scale.
            if (*shrink && (*shrink)->isActive()) (*shrink)->complete();
            if (onComplete) onComplete();
        });
        return fly;
    });
}
