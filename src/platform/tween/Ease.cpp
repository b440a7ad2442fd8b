/*
 * Turns an ease and a tween's linear progress into eased progress by looking the ease up in a
 * table of family and variant pairs and passing that pair to the shared curve evaluator. The table
 * is indexed by the enumerator's value less one, so its rows and the enumeration must change
 * together. Linear has no row and hands the progress back unchanged.
 */
#include "platform/tween/Ease.h"

#include "platform/tween/EaseCurves.h"

#include <iterator>

namespace platform {

namespace {

struct CurveOf {
    curves::Family family;
    curves::Variant variant;
};

// Each standard ease after Linear, in the order of the enumeration.
constexpr CurveOf kCurves[] = {
    {curves::Family::Sine, curves::Variant::In},    {curves::Family::Sine, curves::Variant::Out},    {curves::Family::Sine, curves::Variant::InOut},
    {curves::Family::Quad, curves::Variant::In},    {curves::Family::Quad, curves::Variant::Out},    {curves::Family::Quad, curves::Variant::InOut},
    {curves::Family::Cubic, curves::Variant::In},   {curves::Family::Cubic, curves::Variant::Out},   {curves::Family::Cubic, curves::Variant::InOut},
    {curves::Family::Quart, curves::Variant::In},   {curves::Family::Quart, curves::Variant::Out},   {curves::Family::Quart, curves::Variant::InOut},
    {curves::Family::Quint, curves::Variant::In},   {curves::Family::Quint, curves::Variant::Out},   {curves::Family::Quint, curves::Variant::InOut},
    {curves::Family::Expo, curves::Variant::In},    {curves::Family::Expo, curves::Variant::Out},    {curves::Family::Expo, curves::Variant::InOut},
    {curves::Family::Circ, curves::Variant::In},    {curves::Family::Circ, curves::Variant::Out},    {curves::Family::Circ, curves::Variant::InOut},
    {curves::Family::Back, curves::Variant::In},    {curves::Family::Back, curves::Variant::Out},    {curves::Family::Back, curves::Variant::InOut},
    {curves::Family::Elastic, curves::Variant::In}, {curves::Family::Elastic, curves::Variant::Out}, {curves::Family::Elastic, curves::Variant::InOut},
    {curves::Family::Bounce, curves::Variant::In},  {curves::Family::Bounce, curves::Variant::Out},  {curves::Family::Bounce, curves::Variant::InOut},
};

}  // namespace

// Elastic skips the formula at both ends: with the default overshoot its decaying sine would still
// give about 0.0007 for InElastic at t = 0, and the tween would not begin exactly on its start
// value.
float evaluateEase(Ease ease, float t, float overshoot, float period) {
    // InSine has the value 1 and reads row 0, InOutBounce has 30 and reads row 29, and Linear
    // becomes -1, which the range test turns away.
    const auto index = static_cast<int>(ease) - 1;
    if (index < 0 || index >= static_cast<int>(std::size(kCurves))) return t;
    const CurveOf curve = kCurves[index];
    // A tween's elastic ends sit exactly on its start and end values.
    if (curve.family == curves::Family::Elastic && (t == 0.0f || t == 1.0f)) return t;
    // The overshoot doubles as the elastic amplitude.
    return curves::Evaluate(curve.family, curve.variant, t, curves::Shape{overshoot, overshoot, period});
}

}  // namespace platform
