/*
 * Computes easing curves from closed formulas, with one function for the In shapes and one for the
 * Out shapes. The joined variants are built from these two by running each half at double speed
 * and half height. Elastic constants are worked out once per call, before the shape is evaluated,
 * because their default period depends on the variant.
 */
#include "platform/tween/EaseCurves.h"

#include <cmath>
#include <numbers>

namespace platform::curves {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness. Each branch recentres t on the middle of its arc and adds
// the height of that low point. As n equals d squared, neighbouring arcs meet at 1: at t = 2/d the
// second gives 0.25 + 0.75.
float OutBounce(float t) {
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

// Amplitude, period and phase shift of an elastic curve.
struct Elastic {
    float amplitude;
    float period;
    float shift;
};

// Picks the phase shift that makes amplitude * sin(shift * 2 * pi / period) equal 1, so the wave
// meets the curve's resting ends. Amplitude 2 with period 0.3 gives asin(0.5) = pi / 6 and a shift
// of 0.025. Up to amplitude 1 the quarter period does the same and keeps asin within its domain.
Elastic ElasticOf(const Shape& shape, float defaultPeriod) {
    Elastic e{shape.amplitude, shape.period > 0.0f ? shape.period : defaultPeriod, 0.0f};
    if (e.amplitude <= 1.0f) {
        e.amplitude = 1.0f;
        e.shift = e.period / 4.0f;
    } else {
        e.shift = e.period / (2.0f * kPi) * std::asin(1.0f / e.amplitude);
    }
    return e;
}

float In(Family family, float t, const Shape& shape, const Elastic& elastic) {
    switch (family) {
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    // The power alone would leave 2^-10, about 0.001, at t = 0.
    case Family::Expo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Family::Circ: return 1.0f - std::sqrt(1.0f - t * t);
    case Family::Sine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Family::Elastic:
        if (t == 1.0f) return 1.0f;
        return -elastic.amplitude * std::pow(2.0f, 10.0f * (t - 1.0f)) *
               std::sin(((t - 1.0f) - elastic.shift) * (2.0f * kPi) / elastic.period);
    case Family::Bounce: return 1.0f - OutBounce(1.0f - t);
    // The curve dips below 0 before it rises: overshoot 1.70158 gives about -0.088 at t = 0.5.
    case Family::Back: return t * t * ((shape.overshoot + 1.0f) * t - shape.overshoot);
    }
    return t;
}

float Out(Family family, float t, const Shape& shape, const Elastic& elastic) {
    // u runs from -1 to 0. Odd powers keep its sign and are added to 1, even powers lose it and
    // are subtracted from 1.
    const float u = t - 1.0f;
    switch (family) {
    case Family::Quad: return 1.0f - u * u;
    case Family::Cubic: return u * u * u + 1.0f;
    case Family::Quart: return 1.0f - u * u * u * u;
    case Family::Quint: return u * u * u * u * u + 1.0f;
    case Family::Expo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Family::Circ: return std::sqrt(1.0f - u * u);
    case Family::Sine: return std::sin(t * kPi / 2.0f);
    case Family::Elastic:
        if (t == 1.0f) return 1.0f;
        return elastic.amplitude * std::pow(2.0f, -10.0f * t) *
                   std::sin((t - elastic.shift) * (2.0f * kPi) / elastic.period) +
               1.0f;
    case Family::Bounce: return OutBounce(t);
    case Family::Back: return u * u * ((shape.overshoot + 1.0f) * u + shape.overshoot) + 1.0f;
    }
    return t;
}

}  // namespace

float Evaluate(Family family, Variant variant, float t, const Shape& shape) {
    switch (variant) {
    case Variant::In: return In(family, t, shape, ElasticOf(shape, 0.3f));
    case Variant::Out: return Out(family, t, shape, ElasticOf(shape, 0.3f));
    case Variant::InOut: {
        // The joined halves of Elastic and Back take their own constants.
        Shape joined = shape;
        joined.overshoot = shape.overshoot * 1.525f;
        const Elastic elastic = ElasticOf(joined, 0.45f);
        // For Quad, t = 0.25 gives In(0.5) / 2 = 0.125 and t = 0.75 gives (0.75 + 1) / 2 = 0.875.
        if (t < 0.5f) return In(family, 2.0f * t, joined, elastic) / 2.0f;
        return (Out(family, 2.0f * t - 1.0f, joined, elastic) + 1.0f) / 2.0f;
    }
    case Variant::OutIn: {
        const Elastic elastic = ElasticOf(shape, 0.3f);
        if (t < 0.5f) return Out(family, 2.0f * t, shape, elastic) / 2.0f;
        return (In(family, 2.0f * t - 1.0f, shape, elastic) + 1.0f) / 2.0f;
    }
    }
    return t;
}

}  // namespace platform::curves
