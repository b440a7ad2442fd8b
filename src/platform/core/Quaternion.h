#pragma once
// Rotations in three dimensions, for the few views that turn objects about their own x or y
// axis (a flip, a swing) on top of the plane's z rotation. Euler angles are degrees applied
// z, then x, then y, as objects' euler angles are.

#include <algorithm>
#include <cmath>

#include "platform/core/Vector.h"

namespace platform {

struct Quaternion {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    static constexpr float kDegrees = 57.29577951308232f;

    static Quaternion identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        if (length <= 0.0f) return {};
        const float half = degrees / kDegrees * 0.5f, s = std::sin(half) / length;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    static Quaternion Euler(Vector3 degrees) {
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
    }
    // Euler angles in [0, 360) of this rotation (the inverse of Euler).
    Vector3 eulerAngles() const {
        const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
        float ex, ey, ez;
        if (std::fabs(sinX) > 0.9999f) {  // looking straight up or down: y takes all of the turn
            ex = std::copysign(90.0f, sinX);
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kDegrees;
            ez = 0.0f;
        } else {
            ex = std::asin(sinX) * kDegrees;
            ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kDegrees;
            ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kDegrees;
        }
        auto wrap = [](float a) { return a < 0.0f ? a + 360.0f : (a >= 360.0f ? a - 360.0f : a); };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kDegrees;
    }
    // Turns from towards to by at most maxDegrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
        const float angle = Angle(from, to);
        if (angle <= 0.0f) return to;
        return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        float d = Dot(a, b);
        if (d < 0.0f) {
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        if (d > 0.9995f) {
            Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
            const float n = std::sqrt(Dot(r, r));
            return {r.x / n, r.y / n, r.z / n, r.w / n};
        }
        const float theta = std::acos(d), s = std::sin(theta);
        const float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
        return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    }
};

}  // namespace platform
