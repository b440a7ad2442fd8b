/*
 * Checks the easing curves against a table of known values at the start, middle and end, then the
 * extra parameters that shape the back and elastic curves. Each row also carries a name, which is
 * shown when that row fails.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using platform::Ease;
using platform::evaluateEase;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

// Every standard curve starts at exactly 0, ends at exactly 1 and has a known middle value.
TEST(Ease, StandardCurvesAtStartMiddleAndEnd) {
    // The middle values follow from the formulas: InQuad is 0.5 * 0.5 = 0.25, and OutQuad mirrors
    // it as 1 - 0.25 = 0.75. InOut curves are at 0.5 by symmetry. Back leaves the range 0 to 1 on
    // purpose, and the two elastic values are not mirror images, so one cannot be derived from the
    // other.
    const std::vector<EaseCase> cases{
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InSine, "InSine", 0.2928932f},       {Ease::OutSine, "OutSine", 0.7071068f},       {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},            {Ease::OutQuad, "OutQuad", 0.75f},            {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},         {Ease::OutCubic, "OutCubic", 0.875f},         {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::InQuart, "InQuart", 0.0625f},        {Ease::OutQuart, "OutQuart", 0.9375f},        {Ease::InOutQuart, "InOutQuart", 0.5f},
        {Ease::InQuint, "InQuint", 0.03125f},       {Ease::OutQuint, "OutQuint", 0.96875f},       {Ease::InOutQuint, "InOutQuint", 0.5f},
        {Ease::InExpo, "InExpo", 0.03125f},         {Ease::OutExpo, "OutExpo", 0.96875f},         {Ease::InOutExpo, "InOutExpo", 0.5f},
        {Ease::InCirc, "InCirc", 0.1339746f},       {Ease::OutCirc, "OutCirc", 0.8660254f},       {Ease::InOutCirc, "InOutCirc", 0.5f},
        {Ease::InBack, "InBack", -0.0876975f},      {Ease::OutBack, "OutBack", 1.0876975f},       {Ease::InOutBack, "InOutBack", 0.5f},
        {Ease::InElastic, "InElastic", -0.0528837f}, {Ease::OutElastic, "OutElastic", 0.9783663f}, {Ease::InOutElastic, "InOutElastic", 0.5f},
        {Ease::InBounce, "InBounce", 0.234375f},    {Ease::OutBounce, "OutBounce", 0.765625f},    {Ease::InOutBounce, "InOutBounce", 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared exactly, so that a finished motion lands on its target without a
        // rounding error; only the middle gets a tolerance.
        EXPECT_EQ(evaluateEase(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_EQ(evaluateEase(c.ease, 1.0f), 1.0f);
    }
}

TEST(Ease, ShapeParametersChangeBackAndElastic) {
    // With zero overshoot the curve is t cubed, and 0.5 cubed is 0.125.
    EXPECT_NEAR(evaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // no overshoot: a plain cubic
    EXPECT_NE(evaluateEase(Ease::OutElastic, 0.3f, 1.0f, 0.6f), evaluateEase(Ease::OutElastic, 0.3f));
    // A quarter of the way in, the first half is InSine at 0.5 scaled by one half: 0.2928932 / 2 =
    // 0.1464466.
    EXPECT_NEAR(evaluateEase(Ease::InOutSine, 0.25f), 0.1464466f, 1e-6f);
}

}  // namespace
