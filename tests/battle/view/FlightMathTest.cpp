#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/view/flight/BezierHelper.h"
#include "battle/view/flight/CurveAnimation.h"
#include "battle/view/flight/FishFlight.h"
#include "battle/view/flight/RocketPath.h"
#include "engine/foundation/MatchConfig.h"

namespace {

using platform::Vector3;
using MatchThree::FishMix_FishFish;

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tests use the default tile size 0.71, so W = 9 tiles = 6.39.
class FlightMathTest : public ::testing::Test {
protected:
    FlightMathTest() {
        MatchConfig::Cof_TileWidth = 0.71f;
        MatchConfig::Cof_TileHeight = 0.71f;
    }
};

// Steps the flight from its start until a phase reports arrival; the seconds it took, or a negative
// value when it did not arrive within limit seconds. Every position must be finite.
float FlyUntilArrived(FishFlight& flight, Vector3 position, float limit, Vector3* end = nullptr) {
    float elapsed = 0.0f;
    while (elapsed < limit) {
        const auto result = flight.Step(kFrame, position);
        elapsed += kFrame;
        if (result.position) position = *result.position;
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
        if (result.fishArrived || result.flyArrived) {
            if (end) *end = position;
            return elapsed;
        }
    }
    return -1.0f;
}

TEST_F(FlightMathTest, CubicBezierAndShortPointLists) {
    const std::vector<Vector3> points{{0, 0}, {0, 3}, {3, 3}, {3, 0}};
    ExpectNear(BezierHelper::GetBezierPoint(0.0f, points), {0, 0});
    ExpectNear(BezierHelper::GetBezierPoint(0.5f, points), {1.5f, 2.25f});
    ExpectNear(BezierHelper::GetBezierPoint(1.0f, points), {3, 0});
    // Fewer than four points give no curve and read nothing past the list.
    ExpectNear(BezierHelper::GetBezierPoint(0.5f, {{1, 2}, {4, 5}}), {4, 5});
    ExpectNear(BezierHelper::GetBezierPoint(0.5f, {}), {});
}

TEST_F(FlightMathTest, HeadingOfAStep) {
    struct Case {
        float dx, dy;
        float heading;
    };
    const Case cases[] = {
        {1, 0, 0}, {0, 1, 90}, {0, -1, -90}, {1, -1, -45}, {-1, 1, 135}, {-1, -1, 225},
        {-1, 0, 0},  // straight left keeps asin's 0: only a step with a vertical part is mirrored
        {3, 1, 18},  // 18.43 rounds to a whole degree
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        ASSERT_TRUE(FishFlight::Heading(c.dx, c.dy).has_value());
        EXPECT_FLOAT_EQ(*FishFlight::Heading(c.dx, c.dy), c.heading);
    }
    EXPECT_FALSE(FishFlight::Heading(0, 0).has_value());
}

TEST_F(FlightMathTest, SpiralPointTurnsAboutItsCentre) {
    // Half a spiral's angular period: th = pi, r = 0.6 TW + 0.1 pi.
    const float r = 0.426f + 0.1f * 3.14159265f;
    ExpectNear(FishFlight::GenerateArchimedeanSpirals({1, 1}, 1.5f, 0.426f, 0.1f, 0.3f, 0.9f, 0.0f), {1 - r, 1});
    // Turned by 90 degrees counter-clockwise about the centre.
    ExpectNear(FishFlight::GenerateArchimedeanSpirals({1, 1}, 1.5f, 0.426f, 0.1f, 0.3f, 0.9f, 90.0f), {1, 1 - r});
    ExpectNear(FishFlight::V3RotateAround({2, 0, 0}, {1, 0, 0}, {0, 0, 1}, 90.0f), {1, 1, 0});
}

TEST_F(FlightMathTest, FishControlPointsByCase) {
    struct Case {
        Vector3 start, target, a, b;
    };
    const Case cases[] = {
        {{4, 0}, {5, 1}, {6.556f, 1.917f}, {0.805f, -3.834f}},      // right of 3.5, toward up-right
        {{4, 0}, {3, -1}, {7.834f, 3.834f}, {-1.112f, 3.195f}},     // right of 3.5, toward down-left
        {{4, 0}, {-4, 0}, {7.834f, 3.834f}, {-1.112f, 3.195f}},     // right of 3.5 and far: same rows
        {{0, 0}, {1, -1}, {3.834f, 3.834f}, {-5.112f, 2.556f}},     // near, more right than up
        {{0, 0}, {-1, 1}, {3.834f, 3.834f}, {2.556f, -5.112f}},     // near, up-left: from the start
        {{0, 0}, {1, 2}, {4.834f, 5.834f}, {2.556f, -5.112f}},      // near, up-right: from the target
        {{0, 0}, {-5, -1}, {3.195f, 1.278f}, {-2.556f, 3.834f}},    // far, down-left
        {{0, 0}, {1, 5}, {1.42f, 1.42f}, {1.376667f, 3.333333f}},   // far, mostly up
        {{0, 0}, {5, 1}, {1.917f, 3.834f}, {3.333333f, 1.376667f}}, // far, mostly right
        {{0, 0}, {1, -5}, {1.917f, 3.834f}, {5.112f, -1.917f}},     // far, mostly down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " -> " << c.target.x << "," << c.target.y);
        FishFlight flight;
        flight.Play(c.target, c.start, MatchThree::FishMixType{}, 0);
        EXPECT_TRUE(flight.isactive);
        EXPECT_FALSE(flight.archimedes_active);
        EXPECT_FLOAT_EQ(flight.bezier_time, 1.1f);
        ExpectNear(flight.A, c.a);
        ExpectNear(flight.B, c.b);
    }
}

TEST_F(FlightMathTest, NearSpiralSharesTheFlightByLength) {
    FishFlight flight;
    const Vector3 start{0, 0}, target{2, 1};
    flight.Play(target, start, MatchThree::FishMixType{}, 0);
    ASSERT_TRUE(flight.archimedes_active);
    ASSERT_FALSE(flight.isactive);
    const Vector3 spiralEnd = FishFlight::GenerateArchimedeanSpirals(start, 1.5f, 0.426f, 0.1f, 0.5f, 0.9f, flight.start_angle);
    const float length = 3.768f * 0.71f * 1.5f;
    const float spiral = 1.6f * length / (length + BezierHelper::Length(target - spiralEnd));
    EXPECT_NEAR(flight.total_archimeda_time, spiral, 1e-5f);
    EXPECT_NEAR(flight.bezier_time, 1.2f - spiral, 1e-5f);
    EXPECT_NEAR(flight.archimeda_time, spiral * 9.0f / 5.0f, 1e-5f);
}

// A target close to the spiral's end gives the spiral more than the whole 1.2 s: the Bézier
// phase keeps a minimum instead of a negative time that would never arrive.
TEST_F(FlightMathTest, NearSpiralLongerThanItsFlightStillArrives) {
    FishFlight flight;
    flight.Play({0.3f, 0.1f}, {0, 0}, MatchThree::FishMixType{}, 0);
    ASSERT_TRUE(flight.archimedes_active);
    EXPECT_NEAR(flight.bezier_time, FishFlight::kMinBezierTime, 1e-5f);
    Vector3 end;
    const float seconds = FlyUntilArrived(flight, {0, 0}, 3.0f, &end);
    EXPECT_GT(seconds, 0.0f);
    EXPECT_LT(seconds, 1.2f + 2 * kFrame);
    ExpectNear(end, {0.3f, 0.1f}, 0.05f);
}

TEST_F(FlightMathTest, FishFishSpiralTurnsByNumber) {
    struct Case {
        int number;
        float startAngle, addRound;
    };
    // Toward +x the direction is 0: number 0 adds 240 degrees (2/3 turn, above 0.4 so -1/3),
    // number 1 adds 120 (1/3), number 2 none; number 5 keeps the angle of the flight before.
    const Case cases[] = {{0, 45, -1.0f / 3}, {1, 165, 1.0f / 3}, {2, -75, 0}, {3, 45, -1.0f / 3}, {4, 165, 1.0f / 3}, {5, 165, 0}};
    FishFlight flight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        flight.Play({3, 0}, {0, 0}, FishMix_FishFish, c.number);
        EXPECT_TRUE(flight.archimedes_active);
        EXPECT_FLOAT_EQ(flight.start_angle, c.startAngle);
        EXPECT_NEAR(flight.archimedes_add_round, c.addRound, 1e-5f);
        EXPECT_NEAR(flight.total_archimeda_time + flight.bezier_time, 1.6f, 1e-5f);
        EXPECT_NEAR(flight.archimeda_time, 1.5f * flight.total_archimeda_time / (c.addRound + 1.0f), 1e-5f);
    }
}

TEST_F(FlightMathTest, FishFishFlightLastsItsSecondsAndLandsOnTarget) {
    for (int number = 0; number < 3; ++number) {
        SCOPED_TRACE(number);
        FishFlight flight;
        flight.Play({2, -3}, {1, 1}, FishMix_FishFish, number);
        Vector3 end;
        const float seconds = FlyUntilArrived(flight, {1, 1}, 3.0f, &end);
        EXPECT_NEAR(seconds, 1.6f, 2.5f * kFrame);
        ExpectNear(end, {2, -3}, 0.05f);
    }
}

// A fish sent to its own cell: no direction to take, yet the flight must end.
TEST_F(FlightMathTest, FishPathOfZeroLengthArrives) {
    for (auto mix : {FishMix_FishFish, MatchThree::FishMixType{}}) {
        SCOPED_TRACE(static_cast<int>(mix));
        FishFlight flight;
        flight.Play({1, 1}, {1, 1}, mix, 0);
        EXPECT_TRUE(std::isfinite(flight.total_archimeda_time) && std::isfinite(flight.bezier_time));
        EXPECT_GT(FlyUntilArrived(flight, {1, 1}, 3.0f), 0.0f);
    }
    // A Bézier dash whose control points all sit on the target never moves; it still ends.
    FishFlight still;
    still.start = still.A = still.B = still.target = {1, 1};
    still.isactive = true;
    EXPECT_GT(FlyUntilArrived(still, {1, 1}, 3.0f), 0.0f);
}

TEST_F(FlightMathTest, PlainBezierFlights) {
    FishFlight fly;
    fly.PlayBezierFly({1, 5}, {1, 1}, 0.8f);
    // On one vertical line it still dips a tile below the start first.
    ExpectNear(fly.A, {1, 0.29f});
    ExpectNear(fly.B, {1, 3});
    Vector3 end;
    EXPECT_NEAR(FlyUntilArrived(fly, {1, 1}, 2.0f, &end), 0.8f, 1.5f * kFrame);
    ExpectNear(end, {1, 5});

    FishFlight reward;
    reward.PlayBezierRewardFly({3, 4}, {0, 0}, 1.0f);
    ExpectNear(reward.A, {2, 1});
    ExpectNear(reward.B, {3, 8.0f / 3});
    EXPECT_EQ(reward.curveType, FishFlight::CurveType::EaseInOutCubic);

    struct Case {
        FishFlight::CurveType type;
        float f, eased;
    };
    const Case curves[] = {{FishFlight::CurveType::None, 0.3f, 0.3f},          {FishFlight::CurveType::EaseInOutSine, 0.5f, 0.5f},
                           {FishFlight::CurveType::EaseInOutSine, 0.25f, 0.146447f}, {FishFlight::CurveType::EaseInOutCubic, 0.25f, 0.0625f},
                           {FishFlight::CurveType::EaseInOutCubic, 0.75f, 0.9375f}};
    for (const Case& c : curves) EXPECT_NEAR(FishFlight::EvaluateCurve(c.type, c.f), c.eased, 1e-5f);
}

TEST_F(FlightMathTest, RocketGeometry) {
    ExpectNear(RocketPath::GetOutCirclePos({0, 2}), {0, -1.7f});
    ExpectNear(RocketPath::GetOutCirclePos({0, -2}), {0, 1.7f});
    ExpectNear(RocketPath::GetOutCirclePos({3, 4}), {-1.02f, -1.36f});
    for (Vector3 d : {Vector3{0, 0}, Vector3{0.5f, 0.5f}, Vector3{3, 4}, Vector3{20, 0}}) EXPECT_FLOAT_EQ(RocketPath::XLen(d), 1.5f);

    const Vector3 S{1, 2}, T{4, 6};
    const auto path = RocketPath::Build(S, T, 1, 4);
    ASSERT_EQ(path.size(), 67u);
    ExpectNear(path[0], S);
    EXPECT_NEAR(BezierHelper::Length(path[10] - S), 1.7f, 1e-4f);  // the circle part lies on the circle
    ExpectNear(path[45], S + RocketPath::GetOutCirclePos(T - S));  // the circle ends opposite the target
    ExpectNear(path[66], path[65] + (T - path[65]) * 0.95f);

    EXPECT_FLOAT_EQ(RocketPath::RotateSpeed(0.0f), 15.0f);
    EXPECT_FLOAT_EQ(RocketPath::RotateSpeed(0.005f), 30.0f);
    EXPECT_FLOAT_EQ(RocketPath::RotateSpeed(0.5f), 45.0f);
    EXPECT_FLOAT_EQ(RocketPath::FlyTime(0.4f), 1.2f);
    EXPECT_FLOAT_EQ(RocketPath::FlyTime(2.0f), 0.0f);
}

TEST_F(FlightMathTest, RocketsOfAGroupSpreadAroundTheStart) {
    const Vector3 S{0, 0};
    for (Vector3 T : {Vector3{3, 0}, Vector3{-2, 5}, Vector3{0, -4}}) {
        for (int size = 3; size <= 6; ++size) {
            for (int index = 0; index < size; ++index) {
                EXPECT_GE(RocketPath::Sweep(S, T, index, size), 45.0f);
                if (index > 0) {
                    EXPECT_FLOAT_EQ(RocketPath::PlaceAngle(index, size) - RocketPath::PlaceAngle(index - 1, size), 360.0f / size);
                }
            }
        }
    }
}

// Groups of one and two rockets get whole paths (a rocket that never flies would never report
// its end); a group without rockets has no path.
TEST_F(FlightMathTest, SmallRocketGroupsStillFly) {
    const Vector3 S{0, 0}, T{2, 3};
    for (int size : {1, 2}) {
        for (int index = 0; index < size; ++index) {
            SCOPED_TRACE(testing::Message() << index << " of " << size);
            const auto path = RocketPath::Build(S, T, index, size);
            ASSERT_EQ(path.size(), 67u);
            ExpectNear(path[45], S + RocketPath::GetOutCirclePos(T - S));
            EXPECT_LT(BezierHelper::Length(T - path.back()), 0.1f);
        }
    }
    EXPECT_TRUE(RocketPath::Build(S, T, 0, 0).empty());
}

TEST_F(FlightMathTest, CollectFlightTimesAndCurves) {
    EXPECT_FLOAT_EQ(CurveAnimation::MissionTargetEndTime(0.0f), 0.96f);
    EXPECT_FLOAT_EQ(CurveAnimation::MissionTargetEndTime(0.5f), 1.14f);  // a late scale ends the flight

    const auto fromRight = CurveAnimation::CurtainTargetControls({2, 5, 1}, {0, 1, 0});
    ExpectNear(fromRight.c1, {2, 1, 1});
    ExpectNear(fromRight.c2, {0.6f, -3.7f, 0});
    const auto fromLeft = CurveAnimation::CurtainTargetControls({0, 5, 0}, {2, 1, 0});
    ExpectNear(fromLeft.c2, {1.4f, -3.7f, 0});
    EXPECT_EQ(CurveAnimation::CurtainOrderBefore(3), -125);
    EXPECT_EQ(CurveAnimation::CurtainOrderAfter(3), -119);

    EXPECT_FLOAT_EQ(CurveAnimation::TrailTime({0, 0}, {3, 4}), 0.625f);
}

}  // namespace
