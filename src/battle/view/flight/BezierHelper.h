#pragma once
// Cubic Bézier curves and the small vector helpers of the battle's curved flights.

#include <vector>

#include "platform/core/Vector.h"

class BezierHelper {
public:
    // (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3; t is not clamped.
    static platform::Vector3 Cubic(platform::Vector3 p0, platform::Vector3 p1, platform::Vector3 p2, platform::Vector3 p3, float t);
    // The cubic of the first four points. A shorter list has no curve: its last point (zero
    // for an empty list) is returned rather than reading past its end.
    static platform::Vector3 GetBezierPoint(float t, const std::vector<platform::Vector3>& points);

    static float Length(platform::Vector3 v);
    // Zero when the length is at most 1e-5, so a degenerate direction never divides by zero.
    static platform::Vector3 Normalized(platform::Vector3 v);
};
