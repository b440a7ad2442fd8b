/*
 * Checks the easing curves through two entries: GetEaseProgress(), which picks a curve by its
 * number and maps a progress, and the functions that take a time, a start, a change and a
 * duration. Fixed values pin single curves, while the other tests pin rules such as exact ends,
 * missing clamping and the layout of the curve numbers.
 */
#include "ui/motion/EaseControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Method = EaseControl::Method;

// The worked values of the curves, including the overshooting Back curves.
TEST(EaseControlTest, WorkedValues) {
    const struct {
        Method method;
        float p;
        float expected;
    } cases[] = {
        {Method::QuadEaseOut, 0.5f, 0.75f},          {Method::QuadEaseIn, 0.5f, 0.25f},
        {Method::CubicEaseInOut, 0.25f, 0.0625f},    {Method::BounceEaseOut, 1.0f, 1.0f},
        {Method::BackEaseIn, 0.5f, -0.0876975f},     {Method::SineEaseInOut, 0.25f, 0.1464466f},
        {Method::BackEaseOut, 0.5f, 1.0876975f},     {Method::ElasticEaseIn, 0.0f, -0.000488f},
        {Method::QuadEaseOutIn, 0.25f, 0.375f},      {Method::BackEaseInOut, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        // The trace puts the curve's number into a failure message, as the loop shares one
        // expectation.
        SCOPED_TRACE(static_cast<int>(c.method));
        EXPECT_NEAR(EaseControl::GetEaseProgress(c.method, c.p), c.expected, 1e-5f);
    }
    EXPECT_NE(EaseControl::GetEaseProgress(Method::ElasticEaseIn, 0.0f), 0.0f) << "no exact start for the elastic in";
}

// These ends are compared exactly, because the bare power of two in such curves does not reach
// them: 2 to the power of -10 leaves about 0.001.
TEST(EaseControlTest, ExactEndsOfExpoAndElastic) {
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ExpoEaseIn, 0.0f), 0.0f);
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ExpoEaseOut, 1.0f), 1.0f);
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ExpoEaseInOut, 0.0f), 0.0f);
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ExpoEaseInOut, 1.0f), 1.0f);
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ElasticEaseOut, 1.0f), 1.0f);
    EXPECT_EQ(EaseControl::GetEaseProgress(Method::ElasticEaseInOut, 1.0f), 1.0f);
}

// The elastic out swings around 1 before it settles: above and below it in turn.
TEST(EaseControlTest, ElasticOutOscillatesAroundOne) {
    bool above = false;
    bool belowAfterAbove = false;
    // The samples run from 0.01 to 0.99, leaving out the end, which is exactly 1. The curve starts
    // below 1 anyway, so only a value below 1 after one above it proves a swing.
    for (int i = 1; i < 100; ++i) {
        const float v = EaseControl::GetEaseProgress(Method::ElasticEaseOut, static_cast<float>(i) / 100.0f);
        if (v > 1.0f) above = true;
        if (above && v < 1.0f) belowAfterAbove = true;
    }
    EXPECT_TRUE(above);
    EXPECT_TRUE(belowAfterAbove);
}

// The first six values and every value past the table leave the progress as it is, unclamped.
TEST(EaseControlTest, UnnumberedCurvesReturnTheProgress) {
    // The curves take the numbers 6 to 45, ten families of four, so 5 and 46 are the neighbours on
    // either side.
    for (int value : {0, 1, 2, 3, 4, 5, 46, 100, -1}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(EaseControl::GetEaseProgress(static_cast<Method>(value), 0.3f), 0.3f);
        EXPECT_EQ(EaseControl::GetEaseProgress(static_cast<Method>(value), 1.7f), 1.7f);
    }
    EXPECT_NEAR(EaseControl::GetEaseProgress(Method::QuadEaseIn, 2.0f), 4.0f, 1e-6f) << "not clamped";
}

// The third argument is the change and not the end value: a quarter of 20 added to 10 gives 15,
// where an end of 20 would give 12.5.
TEST(EaseControlTest, TimeBasedFunctionsScaleTheCurve) {
    EXPECT_FLOAT_EQ(EaseControl::QuadEaseIn(1.0f, 10.0f, 20.0f, 2.0f), 15.0f);
    EXPECT_FLOAT_EQ(EaseControl::Linear(1.0f, 10.0f, 20.0f, 4.0f), 15.0f);
    EXPECT_FLOAT_EQ(EaseControl::QuadEaseOut(1.0f, 0.0f, 100.0f, 2.0f), 75.0f);
    EXPECT_NEAR(EaseControl::BounceEaseOut(2.0f, 5.0f, 10.0f, 2.0f), 15.0f, 1e-5f);
}

// Every variant of a family joins the family's two halves the same way.
TEST(EaseControlTest, VariantsJoinTheHalvesOfTheirFamily) {
    for (int family = 0; family < 10; ++family) {
        SCOPED_TRACE(family);
        // A family starts at 6 + 4 * family with its out curve, then in, and has out-in at offset
        // 3. Out-in runs each half at double speed: 0.2 reads out at 0.4, and 0.7 reads in at 2 *
        // 0.7 - 1 = 0.4.
        const auto out = static_cast<Method>(6 + 4 * family);
        const auto in = static_cast<Method>(6 + 4 * family + 1);
        const auto outIn = static_cast<Method>(6 + 4 * family + 3);
        EXPECT_NEAR(EaseControl::GetEaseProgress(outIn, 0.2f), EaseControl::GetEaseProgress(out, 0.4f) / 2.0f, 1e-5f);
        EXPECT_NEAR(EaseControl::GetEaseProgress(outIn, 0.7f), (EaseControl::GetEaseProgress(in, 0.4f) + 1.0f) / 2.0f, 1e-5f);
    }
}

}  // namespace
