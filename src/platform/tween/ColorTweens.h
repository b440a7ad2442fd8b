#pragma once
// Colour and alpha tweens for anything that shows a colour (sprites, UI graphics). The render and
// UI modules implement ColorTarget<Color> with their own colour type; C needs float members
// r, g, b and a. Tweens are keyed by the target object (its most derived address), so
// killTarget(sprite) ends them; when the target is an engine object they stop once it is destroyed.

#include "platform/core/Object.h"
#include "platform/tween/EngineTweens.h"
#include "platform/tween/TweenManager.h"

#include <memory>
#include <utility>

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

template <typename C, typename P>
std::shared_ptr<P> onColorTarget(std::shared_ptr<P> tween, ColorTarget<C>& target) {
    const void* key = dynamic_cast<const void*>(&target);
    if (auto* object = dynamic_cast<Object*>(&target)) {
        tween->setTarget(key, aliveWhile(*object));
    } else {
        tween->setTarget(key);
    }
    return tween;
}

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
    return onColorTarget(std::move(tween), target);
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
    return onColorTarget(std::move(tween), target);
}

}  // namespace platform
