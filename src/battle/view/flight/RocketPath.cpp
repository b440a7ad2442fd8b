#include "battle/view/flight/RocketPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/view/flight/BezierHelper.h"

using platform::Vector3;

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

Vector3 circlePoint(float degrees, float radius) {
    return {radius * std::cos(degrees / kDegrees), radius * std::sin(degrees / kDegrees), 0.0f};
}

// The normal of v in the plane, turned counter-clockwise and normalised.
Vector3 leftNormal(Vector3 v) { return BezierHelper::Normalized({-v.y, v.x, 0.0f}); }

}  // namespace

Vector3 RocketPath::GetOutCirclePos(Vector3 D) {
    if (D.x == 0.0f) return {0.0f, D.y > 0.0f ? -CIRCLE_R : CIRCLE_R, 0.0f};
    const float length = std::sqrt(D.x * D.x + D.y * D.y);
    return {-CIRCLE_R * D.x / length, -CIRCLE_R * D.y / length, 0.0f};
}

float RocketPath::XLen(Vector3 D) {
    const float length = BezierHelper::Length(D);
    const float square = length * length - CIRCLE_R;
    if (square <= 0.0f) return 1.5f;
    return std::min(1.5f, CIRCLE_R * (length + CIRCLE_R) / std::sqrt(square));
}

float RocketPath::PlaceAngle(int32_t index, int32_t maxIndex) {
    return static_cast<float>(index) * 360.0f / static_cast<float>(maxIndex);
}

float RocketPath::Sweep(Vector3 S, Vector3 T, int32_t index, int32_t maxIndex) {
    const Vector3 O = GetOutCirclePos(T - S);
    const float f = PlaceAngle(index, maxIndex);
    float thetaO = std::atan2(O.y, O.x) * kDegrees;
    if (thetaO <= f) thetaO += 360.0f;
    float sweep = thetaO - f;
    if (sweep < 45.0f) sweep += 360.0f;
    return sweep;
}

std::vector<Vector3> RocketPath::Build(Vector3 S, Vector3 T, int32_t index, int32_t maxIndex) {
    std::vector<Vector3> points;
    if (maxIndex < 1) return points;
    const Vector3 D = T - S;
    const Vector3 O = GetOutCirclePos(D);
    const Vector3 P = leftNormal(O);
    const float G = XLen(D);
    const float f = PlaceAngle(index, maxIndex);
    const Vector3 Q = circlePoint(f, CIRCLE_R);
    const Vector3 R = leftNormal(Q);
    const float sweep = Sweep(S, T, index, maxIndex);
    const Vector3 V = BezierHelper::Normalized(O + P * (2.1f * G) - D);

    points.reserve(kPointCount);
    for (int k = 0; k < 10; ++k)
        points.push_back(BezierHelper::Cubic(S, S - R * 0.8f, S + Q - R * 0.8f, S + Q, static_cast<float>(k) * 0.1f));
    const float qAngle = std::atan2(Q.y, Q.x) * kDegrees;
    for (int k = 1; k <= 36; ++k) {
        Vector3 point = S + circlePoint(qAngle + static_cast<float>(k) * sweep / 36.0f, CIRCLE_R);
        point.z = S.z;
        points.push_back(point);
    }
    const Vector3 out = S + O;
    for (int k = 0; k < 20; ++k)
        points.push_back(BezierHelper::Cubic(out, out + P * (1.1f * G), T + P * G + V * BezierHelper::Length(D), T,
                                             static_cast<float>(k) * 0.05f));
    const Vector3 previous = points.back();
    points.push_back(previous + (T - previous) * 0.95f);
    return points;
}

float RocketPath::FlyTime(float flyStartTime) { return std::max(0.0f, kFlightTime - flyStartTime); }

float RocketPath::RotateSpeed(float flyTime) {
    return flyTime < IN_CIRCLE_TIME ? 15.0f + flyTime * (45.0f - 15.0f) / IN_CIRCLE_TIME : 45.0f;
}
