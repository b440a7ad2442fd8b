#pragma once
// A cubic Bézier path in the x-y plane through a list of anchor points, open, with automatically
// placed control points (each anchor's handles lie along the line between its neighbours, a
// third of the way to them; the end handles point at the next anchor), so a path of two points
// is the straight segment between them. It is sampled once into an evenly walked polyline, which
// answers its length and the point and direction at a distance along it.

#include "platform/core/Vector.h"

#include <cstdint>
#include <vector>

namespace platform {

// What a distance past the end of a path means.
enum class EndOfPathInstruction : int32_t { Loop = 0, Reverse = 1, Stop = 2 };

class BezierPath {
public:
    static constexpr int32_t kSamplesPerSegment = 24;
    static constexpr std::size_t kMaxAnchors = 1024;

    BezierPath() = default;
    // Anchors past kMaxAnchors are dropped; repeated anchors add nothing.
    explicit BezierPath(const std::vector<Vector3>& anchors);

    bool empty() const { return samples_.empty(); }
    const std::vector<Vector3>& anchors() const { return anchors_; }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    // The point at a distance along the path; (0, 0, 0) for an empty path.
    Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
    // The unit forward direction of the path at that distance (the way the path runs, also on
    // the way back under Reverse); (0, 0, 0) for a path without length.
    Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
    Vector3 endPoint() const { return samples_.empty() ? Vector3{} : samples_.back(); }

private:
    // The sample index before the distance and the share of the way to the next one.
    std::pair<std::size_t, float> Locate(float distance, EndOfPathInstruction end) const;

    std::vector<Vector3> anchors_;
    std::vector<Vector3> samples_;
    std::vector<float> lengths_;  // distance along the path at each sample
};

}  // namespace platform
