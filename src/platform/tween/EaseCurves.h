#pragma once
// The one table of easing curves: ten families, each with its In and Out shape, and the four ways
// of joining them (Out, In, InOut, OutIn). The tween module's eases and the UI toolkit's
// EaseControl both read their curves from here.

namespace platform::curves {

// In the order the UI toolkit numbers them.
enum class Family { Quad, Expo, Cubic, Quart, Quint, Circ, Sine, Elastic, Bounce, Back };
enum class Variant { Out, In, InOut, OutIn };

// Free parameters of the Back and Elastic families. An amplitude below 1 counts as 1 (a quarter
// period shift); a period of 0 picks 0.3, or 0.45 for an Elastic InOut. Back InOut scales the
// overshoot by 1.525.
struct Shape {
    float overshoot = 1.70158f;
    float amplitude = 1.0f;
    float period = 0.0f;
};

// The curve at t; t is not clamped, so values outside [0, 1] go through the same formulas.
float Evaluate(Family family, Variant variant, float t, const Shape& shape = {});

}  // namespace platform::curves
