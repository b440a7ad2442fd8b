/*
 * Computes straight-line distance, a hash and tolerant equality for points.
 */
#include "engine/foundation/MatchVec2.h"

#include <cmath>
#include <functional>

namespace MatchThree {

namespace {
constexpr float kPointTolerance = 0.00001f;
}

float MatchVec2::distance(const MatchVec2& v) const {
    const float dx = v.x - x;
    const float dy = v.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

std::size_t MatchVec2::GetHashCode() const { return std::hash<float>{}(x) ^ std::hash<float>{}(y); }

// Each axis is tested alone: (1, 2) equals (1.000005, 2) but not (1.001, 2).
bool operator==(const MatchVec2& a, const MatchVec2& b) {
    return std::fabs(a.x - b.x) < kPointTolerance && std::fabs(a.y - b.y) < kPointTolerance;
}

}  // namespace MatchThree
