#include "ui/motion/EaseControl.h"

#include "platform/tween/EaseCurves.h"

float EaseControl::GetEaseProgress(Method method, float p) {
    const auto value = static_cast<int32_t>(method);
    if (value < 6 || value > 45) return p;
    const auto family = static_cast<platform::curves::Family>((value - 6) / 4);
    const auto variant = static_cast<platform::curves::Variant>((value - 6) % 4);
    // The classic constants: overshoot 1.70158, amplitude 1, the elastic period by variant.
    return platform::curves::Evaluate(family, variant, p);
}
