#pragma once
// Shared pieces of the tween tests: a small vector value and a manager stepped at a fixed rate.

#include "platform/tween/TweenManager.h"

#include <cmath>
#include <ostream>

namespace tweentest {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float f) { return {a.x * f, a.y * f, a.z * f}; }
    friend std::ostream& operator<<(std::ostream& out, Vec3 v) { return out << '(' << v.x << ", " << v.y << ", " << v.z << ')'; }
};

inline float distance(Vec3 a, Vec3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// Steps chosen to be exact in binary, so sums of frame times land on element times exactly.
inline constexpr float kDt = 1.0f / 64.0f;

inline void run(platform::TweenManager& tweens, float seconds, float dt = kDt) {
    for (float t = 0.0f; t < seconds - dt / 2.0f; t += dt) tweens.update(dt, dt);
}

}  // namespace tweentest

template <>
struct platform::TweenMetric<tweentest::Vec3> {
    static float distance(tweentest::Vec3 a, tweentest::Vec3 b) { return tweentest::distance(a, b); }
};
