#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;

float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float inBounce(float t) { return 1.0f - outBounce(1.0f - t); }

// Elastic curves take the amplitude and period of the classic formulation.
struct ElasticShape {
    float amplitude;
    float period;
    float shift;
};

ElasticShape elasticShape(float amplitude, float period, float defaultPeriod) {
    ElasticShape shape{amplitude, period > 0.0f ? period : defaultPeriod, 0.0f};
    if (shape.amplitude < 1.0f) {
        shape.amplitude = 1.0f;
        shape.shift = shape.period / 4.0f;
    } else {
        shape.shift = shape.period / (2.0f * kPi) * std::asin(1.0f / shape.amplitude);
    }
    return shape;
}

float inElastic(float t, float amplitude, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const ElasticShape e = elasticShape(amplitude, period, 0.3f);
    t -= 1.0f;
    return -(e.amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - e.shift) * (2.0f * kPi) / e.period));
}

float outElastic(float t, float amplitude, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const ElasticShape e = elasticShape(amplitude, period, 0.3f);
    return e.amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - e.shift) * (2.0f * kPi) / e.period) + 1.0f;
}

float inOutElastic(float t, float amplitude, float period) {
    if (t == 0.0f || t == 1.0f) return t;
    const ElasticShape e = elasticShape(amplitude, period, 0.45f);
    t = t * 2.0f - 1.0f;
    const float wave = std::sin((t - e.shift) * (2.0f * kPi) / e.period);
    if (t < 0.0f) return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * t) * wave;
    return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * t) * wave + 1.0f;
}

// In/out of a power curve: t^n and its mirror.
float inPower(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float outPower(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float inOutPower(float t, int n) {
    if (t < 0.5f) return std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n));
    return 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) / 2.0f;
}

}  // namespace

float evaluateEase(Ease ease, float t, float overshoot, float period) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return inPower(t, 2);
    case Ease::OutQuad: return outPower(t, 2);
    case Ease::InOutQuad: return inOutPower(t, 2);
    case Ease::InCubic: return inPower(t, 3);
    case Ease::OutCubic: return outPower(t, 3);
    case Ease::InOutCubic: return inOutPower(t, 3);
    case Ease::InQuart: return inPower(t, 4);
    case Ease::OutQuart: return outPower(t, 4);
    case Ease::InOutQuart: return inOutPower(t, 4);
    case Ease::InQuint: return inPower(t, 5);
    case Ease::OutQuint: return outPower(t, 5);
    case Ease::InOutQuint: return inOutPower(t, 5);
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) return t;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        return 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InBack: return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
    }
    case Ease::InOutBack: {
        const float s = overshoot * 1.525f;
        const float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
        const float v = u - 2.0f;
        return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::InElastic: return inElastic(t, overshoot, period);
    case Ease::OutElastic: return outElastic(t, overshoot, period);
    case Ease::InOutElastic: return inOutElastic(t, overshoot, period);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return inBounce(t * 2.0f) * 0.5f;
        return outBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    return t;
}

}  // namespace platform
