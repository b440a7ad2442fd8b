#pragma once
// Timings and curves of the collect flights: a collected object flying to a mission icon, a
// piece flying into a collector's slot, and the trail of a nightmare mission unit.

#include <cstdint>
#include <functional>

#include "platform/core/Vector.h"
#include "platform/tween/Ease.h"

namespace platform {
class GameObject;
}  // namespace platform

class CurveAnimation {
public:
    // Uniform scale an object reaches on its way to a mission icon.
    static constexpr float MissionTargetScale = 0.616f;
    // Mission flight: a wait, then the Bézier flight; the scale tween runs after the caller's delay.
    static constexpr float kMissionWait = 0.16f;
    static constexpr float kMissionFlyTime = 0.8f;
    static constexpr float kMissionScaleTime = 0.64f;
    // Seconds a nightmare trail takes per world unit (8 units a second).
    static constexpr float kTrailSecondsPerUnit = 0.125f;

    using Completion = std::function<void()>;

    // Flies target from from to a mission icon at to: after a short wait a Bézier flight of 0.8 s
    // (eased in and out), while from delay on it shrinks to MissionTargetScale; onComplete when
    // both are over.
    static void CollectMissionTarget(platform::GameObject* target, platform::Vector3 from, platform::Vector3 to, Completion onComplete,
                                     float delay);
    // Flies target along a dipping Bézier into a collector's slot over duration after delay,
    // eased by curve; num (the piece's running number) orders it among its fellows, and it
    // shrinks to 0.8 as it lands.
    static void CollectCurtainTarget(platform::GameObject* target, platform::Vector3 from, platform::Vector3 to, float duration, int32_t num,
                                     Completion onComplete, platform::EaseCurve curve, float delay);

    // When a mission flight with that scale delay ends: after both the flight and the scale tween.
    static float MissionTargetEndTime(float delay);

    // The inner control points of a flight into a collector's slot: the piece dips below its start
    // and rises into the slot from 4.7 below it, on the side of its start.
    struct CurtainControls {
        platform::Vector3 c1;
        platform::Vector3 c2;
    };
    static CurtainControls CurtainTargetControls(platform::Vector3 from, platform::Vector3 to);
    // Sorting order of the piece of running number num before and after the middle of its flight.
    static int32_t CurtainOrderBefore(int32_t num) { return -122 - num; }
    static int32_t CurtainOrderAfter(int32_t num) { return num - 122; }

    // Seconds a nightmare trail takes from from to to.
    static float TrailTime(platform::Vector3 from, platform::Vector3 to);
};
