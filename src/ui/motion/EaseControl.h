#pragma once
// Easing curves for panels and effects: the eased progress of a curve by its number, and one
// (t, b, c, d) function per curve (elapsed time, start value, change, duration).

#include <cstdint>

#include "platform/core/Component.h"

// A scene component only so that scenes can carry it; it holds no state.
class EaseControl : public platform::Component {
public:
    // 6 + 4 x family + variant for the families Quad, Expo, Cubic, Quart, Quint, Circ, Sine,
    // Elastic, Bounce, Back and the variants Out, In, InOut, OutIn.
    enum class Method : int32_t {
        Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut,
        QuadEaseOut, QuadEaseIn, QuadEaseInOut, QuadEaseOutIn,
        ExpoEaseOut, ExpoEaseIn, ExpoEaseInOut, ExpoEaseOutIn,
        CubicEaseOut, CubicEaseIn, CubicEaseInOut, CubicEaseOutIn,
        QuartEaseOut, QuartEaseIn, QuartEaseInOut, QuartEaseOutIn,
        QuintEaseOut, QuintEaseIn, QuintEaseInOut, QuintEaseOutIn,
        CircEaseOut, CircEaseIn, CircEaseInOut, CircEaseOutIn,
        SineEaseOut, SineEaseIn, SineEaseInOut, SineEaseOutIn,
        ElasticEaseOut, ElasticEaseIn, ElasticEaseInOut, ElasticEaseOutIn,
        BounceEaseOut, BounceEaseIn, BounceEaseInOut, BounceEaseOutIn,
        BackEaseOut, BackEaseIn, BackEaseInOut, BackEaseOutIn,
    };

    // The eased progress of the curve; the first six values and unknown ones return p itself.
    // p is not clamped.
    static float GetEaseProgress(Method method, float p);
    // b + c x f(t / d) of the curve.
    static float Ease(Method method, float t, float b, float c, float d) { return b + c * GetEaseProgress(method, t / d); }

    static float Linear(float t, float b, float c, float d) { return t * c / d + b; }
#define M3_EASE_FUNCTION(name) \
    static float name(float t, float b, float c, float d) { return Ease(Method::name, t, b, c, d); }
#define M3_EASE_FAMILY(family)       \
    M3_EASE_FUNCTION(family##EaseOut) \
    M3_EASE_FUNCTION(family##EaseIn)  \
    M3_EASE_FUNCTION(family##EaseInOut) \
    M3_EASE_FUNCTION(family##EaseOutIn)
    M3_EASE_FAMILY(Quad)
    M3_EASE_FAMILY(Expo)
    M3_EASE_FAMILY(Cubic)
    M3_EASE_FAMILY(Quart)
    M3_EASE_FAMILY(Quint)
    M3_EASE_FAMILY(Circ)
    M3_EASE_FAMILY(Sine)
    M3_EASE_FAMILY(Elastic)
    M3_EASE_FAMILY(Bounce)
    M3_EASE_FAMILY(Back)
#undef M3_EASE_FAMILY
#undef M3_EASE_FUNCTION
};
