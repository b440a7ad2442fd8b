/*
 * Evaluates cubic curves and does the vector arithmetic that curved flights need; the functions
 * keep no state.
 */
#include "battle/view/flight/BezierHelper.h"

#include <cmath>

using platform::Vector3;

// The weights add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, and t = 0 gives
// exactly p0.
Vector3 BezierHelper::Cubic(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

Vector3 BezierHelper::GetBezierPoint(float t, const std::vector<Vector3>& points) {
    if (points.size() < 4) return points.empty() ? Vector3{} : points.back();
    return Cubic(points[0], points[1], points[2], points[3], t);
}

float BezierHelper::Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Vector3 BezierHelper::Normalized(Vector3 v) {
    const float length = Length(v);
    return length <= 1e-5f ? Vector3{} : v * (1.0f / length);
}
