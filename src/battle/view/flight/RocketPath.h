#pragma once
// The path of one rocket of a fish-and-fish group: it backs away from its start, runs around a
// circle about the start from its own place on the circle to the point opposite its target, and
// sweeps out to the target. Pure geometry; the rocket component tweens its object along it.

#include <cstdint>
#include <vector>

#include "platform/core/Vector.h"

class RocketPath {
public:
    // Radius of the circle around the start.
    static constexpr float CIRCLE_R = 1.7f;
    // Seconds a whole rocket flight takes, counted from the group's start.
    static constexpr float kFlightTime = 1.6f;
    static constexpr float IN_CIRCLE_TIME = 0.01f;
    static constexpr int32_t kPointCount = 67;

    // The point on the circle opposite the target direction D (xy only, z 0).
    static platform::Vector3 GetOutCirclePos(platform::Vector3 D);
    // The reach of the sweep out: the smaller of 1.5 and 1.7 (|D| + 1.7) / sqrt(|D|^2 - 1.7),
    // 1.5 where the root is undefined.
    static float XLen(platform::Vector3 D);
    // This rocket's place on the circle in degrees: index 360 / maxIndex.
    static float PlaceAngle(int32_t index, int32_t maxIndex);
    // Degrees the rocket runs around the circle from its place to the point opposite the target;
    // at least 45.
    static float Sweep(platform::Vector3 S, platform::Vector3 T, int32_t index, int32_t maxIndex);
    // The 67 points from start S toward target T for rocket index of a group of maxIndex: 10 on
    // the backing curve, 36 on the circle, 20 on the sweep out and one 95 % of the way to T.
    // Empty for a group without rockets (maxIndex below 1).
    static std::vector<platform::Vector3> Build(platform::Vector3 S, platform::Vector3 T, int32_t index, int32_t maxIndex);
    // Seconds the path tween takes once flyStartTime of the group's flight has passed; never below 0.
    static float FlyTime(float flyStartTime);
    // Degrees per frame the facing may turn after flyTime seconds on the path.
    static float RotateSpeed(float flyTime);
};
