/*
 * Checks paths that are sampled by distance travelled, then the smoothing and comparison helpers
 * for floats. The expected values come from simple shapes, where position, length and direction
 * can be worked out by hand.
 */
#include "platform/tween/BezierPath.h"

#include "platform/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

TEST(BezierPathTest, APathOfTwoPointsIsTheStraightSegment) {
    const BezierPath path({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
    EXPECT_NEAR(path.length(), 10.0f, 1e-4f);
    for (float d : {0.0f, 2.5f, 7.0f}) {
        const Vector3 p = path.GetPointAtDistance(d);
        // On a straight line along x the coordinate equals the distance, which shows that points
        // are spaced by length and not by a raw curve parameter.
        EXPECT_NEAR(p.x, d, 1e-4f);
        EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    }
    EXPECT_NEAR(path.GetDirectionAtDistance(3.0f).x, 1.0f, 1e-5f);
    EXPECT_EQ(path.endPoint(), (Vector3{10.0f, 0.0f, 0.0f}));
}

TEST(BezierPathTest, DistancesPastTheEndFollowTheEndRule) {
    const BezierPath path({{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
    // The path is 4 long, so distance 5 is 1 too far: Stop holds at 4, Loop starts again and gives
    // 5 - 4 = 1, and Reverse turns back to 4 - 1 = 3.
    EXPECT_NEAR(path.GetPointAtDistance(5.0f, EndOfPathInstruction::Stop).x, 4.0f, 1e-4f);
    EXPECT_NEAR(path.GetPointAtDistance(5.0f, EndOfPathInstruction::Loop).x, 1.0f, 1e-4f);
    EXPECT_NEAR(path.GetPointAtDistance(5.0f, EndOfPathInstruction::Reverse).x, 3.0f, 1e-4f);
    EXPECT_NEAR(path.GetPointAtDistance(-1.0f, EndOfPathInstruction::Stop).x, 0.0f, 1e-4f);
    // Without an explicit rule an infinite distance ends at the last point.
    EXPECT_NEAR(path.GetPointAtDistance(std::numeric_limits<float>::infinity()).x, 4.0f, 1e-4f);
}

TEST(BezierPathTest, ACurveThroughItsPointsIsLongerThanItsChordsAndPassesThem) {
    const BezierPath path({{0.0f, 0.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
    // Two chords of about 7.07 make 14.14, so the length must lie between that and about 16.97.
    const float chords = 2.0f * std::sqrt(50.0f);
    EXPECT_GT(path.length(), chords);
    EXPECT_LT(path.length(), chords * 1.2f);
    // The middle anchor lies on the curve, at its highest point.
    float highest = 0.0f;
    // Steps of 0.05 can miss the exact peak, hence the equally wide tolerance below.
    for (float d = 0.0f; d <= path.length(); d += 0.05f) highest = std::max(highest, path.GetPointAtDistance(d).y);
    EXPECT_NEAR(highest, 5.0f, 0.05f);
}

TEST(BezierPathTest, AnEmptyOrRepeatedPointPathHasNoLength) {
    EXPECT_FLOAT_EQ(BezierPath().length(), 0.0f);
    const BezierPath still({{2.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}});
    EXPECT_FLOAT_EQ(still.length(), 0.0f);
    EXPECT_EQ(still.GetPointAtDistance(3.0f), (Vector3{2.0f, 2.0f, 0.0f}));
    // A path without length has no direction, so the result is the zero vector and not a division
    // by zero.
    EXPECT_EQ(still.GetDirectionAtDistance(1.0f), (Vector3{}));
}

TEST(SmoothDampTest, ACriticallyDampedSpringReachesItsTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 60; ++i) {
        // The velocity is carried from call to call and must not be reset between steps. Sixty
        // steps make one second, ten times the smoothing time; the infinite argument leaves the
        // speed uncapped.
        value = SmoothDamp(value, 10.0f, velocity, 0.1f, std::numeric_limits<float>::infinity(), 1.0f / 60.0f);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 10.0f);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);
    // Half way after about the smoothing time's worth of steps.
    float v = 0.0f;
    float x = 0.0f;
    // Six steps of 1/60 make 0.1 seconds, one smoothing time.
    for (int i = 0; i < 6; ++i) x = SmoothDamp(x, 10.0f, v, 0.1f, std::numeric_limits<float>::infinity(), 1.0f / 60.0f);
    EXPECT_GT(x, 2.0f);
    EXPECT_LT(x, 8.0f);
}

TEST(SmoothDampTest, ApproximatelyToleratesOnlyRoundingDifferences) {
    // Floats near 19.2 lie about 1.9e-6 apart, so this sum is the very next float.
    EXPECT_TRUE(Approximately(19.2f, 19.2f + 1e-6f));
    EXPECT_FALSE(Approximately(19.2f, 19.21f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace platform
