#pragma once
// Small numeric helpers of the object model.

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Whether two floats are equal within tolerance: the difference is below the larger of 1e-6 times
// the larger magnitude and 8 times the smallest positive float.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8.0f);
}

// One step of a critically damped spring from current toward target: velocity is the spring's
// state (kept by the caller), smoothTime about the time to reach the target, maxSpeed a limit on
// the speed (infinity for none), dt the step. Never overshoots the target.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed = std::numeric_limits<float>::infinity(), float dt = 0.0f) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    if ((original - current > 0.0f) == (result > original)) {  // passed the target: stop on it
        result = original;
        velocity = dt > 0.0f ? (result - original) / dt : 0.0f;
    }
    return result;
}

}  // namespace platform
