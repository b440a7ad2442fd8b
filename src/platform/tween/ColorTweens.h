#pragma once
// Colour and alpha tweens for anything that shows a colour (sprites, UI graphics). The render and
// UI modules implement ColorTarget<Color> with their own colour type; C needs float members
// r, g, b and a. Tweens are keyed by the target object (its most derived address), so
// killTarget(sprite) ends them.

#include "platform/tween/TweenManager.h"

#include <memory>

namespace platform {

template <typename C>
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual C tweenColor() const = 0;
    virtual void setTweenColor(const C& color) = 0;
};

// The four channels as a value the tween engine can interpolate.
struct ColorChannels {
    float r = 0, g = 0, b = 0, a = 0;

    friend ColorChannels operator+(ColorChannels x, ColorChannels y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend ColorChannels operator-(ColorChannels x, ColorChannels y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend ColorChannels operator*(ColorChannels x, float f) { return {x.r * f, x.g * f, x.b * f, x.a * f}; }
};

// Cross-fades the whole colour, alpha included.
template <typename C>
std::shared_ptr<ValueTween<ColorChannels>> colorTo(TweenManager& tweens, ColorTarget<C>& target, const C& endColor, float duration) {
    auto tween = tweens.to<ColorChannels>(
        [&target] {
            const C c = target.tweenColor();
            return ColorChannels{c.r, c.g, c.b, c.a};
        },
        [&target](const ColorChannels& v) {
            C c = target.tweenColor();
            c.r = v.r;
            c.g = v.g;
            c.b = v.b;
            c.a = v.a;
            target.setTweenColor(c);
        },
        ColorChannels{endColor.r, endColor.g, endColor.b, endColor.a}, duration);
    tween->setTarget(dynamic_cast<const void*>(&target));
    return tween;
}

// Fades the alpha only; the colour channels stay as they are at every step.
template <typename C>
std::shared_ptr<ValueTween<float>> fadeTo(TweenManager& tweens, ColorTarget<C>& target, float endAlpha, float duration) {
    auto tween = tweens.to<float>([&target] { return target.tweenColor().a; },
                                  [&target](const float& alpha) {
                                      C c = target.tweenColor();
                                      c.a = alpha;
                                      target.setTweenColor(c);
                                  },
                                  endAlpha, duration);
    tween->setTarget(dynamic_cast<const void*>(&target));
    return tween;
}

}  // namespace platform
