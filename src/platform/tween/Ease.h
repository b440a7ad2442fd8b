#pragma once
// Easing curves: map the linear progress of a tween (0 at its start, 1 at its end) to the eased
// progress that drives its value. Standard curves plus a caller-supplied custom curve.

#include <functional>

namespace platform {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// A custom curve from linear to eased progress (for example a keyframed curve).
using EaseCurve = std::function<float(float)>;

// Overshoot of the Back curves and amplitude of the Elastic curves.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;
// Period of the Elastic curves; 0 picks the usual 0.3 (0.45 for InOutElastic).
inline constexpr float kDefaultEasePeriod = 0.0f;

float evaluateEase(Ease ease, float t, float overshoot = kDefaultEaseOvershoot, float period = kDefaultEasePeriod);

}  // namespace platform
