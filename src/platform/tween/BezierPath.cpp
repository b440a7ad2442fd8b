/*
 * Turns anchor points into a smooth curve and answers queries by distance along it. The
 * constructor filters the anchors, places the handles and samples each segment into samples_, with
 * the running length at the same index in lengths_. Locate() maps a distance to a pair of
 * neighbouring samples, and the point and direction queries work from that pair without evaluating
 * the curve again.
 */
#include "platform/tween/BezierPath.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

Vector3 Normalized(Vector3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of being divided by zero. This happens for a lone anchor,
    // or when an anchor's two neighbours coincide, and its handles then fall on the anchor itself.
    return length > 0.0f ? v * (1.0f / length) : Vector3{};
}

Vector3 Cubic(Vector3 p0, Vector3 c0, Vector3 c1, Vector3 p1, float t) {
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c0 * (3.0f * u * u * t) + c1 * (3.0f * u * t * t) + p1 * (t * t * t);
}

}  // namespace

BezierPath::BezierPath(const std::vector<Vector3>& anchors) {
    for (const Vector3& anchor : anchors) {
        // The limit counts kept anchors, so skipped ones do not use it up.
        if (anchors_.size() >= kMaxAnchors) break;
        if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(anchor.z)) continue;
        if (anchors_.empty() || Distance(anchors_.back(), anchor) > 0.0f) anchors_.push_back(anchor);
    }
    if (anchors_.empty()) return;
    const std::size_t n = anchors_.size();
    // Handles: forward (after the anchor) and backward (before it).
    std::vector<Vector3> forward(n), backward(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = anchors_[i];
        const Vector3 prev = i > 0 ? anchors_[i - 1] : p;
        const Vector3 next = i + 1 < n ? anchors_[i + 1] : p;
        // For anchors at x = 0, 3 and 9, the middle one gets its forward handle at 3 + 6/3 = 5 and
        // its backward handle at 3 - 3/3 = 2. At the ends, the anchor stands in for its missing
        // neighbour.
        const Vector3 direction = Normalized(next - prev);
        forward[i] = p + direction * (Distance(p, next) / 3.0f);
        backward[i] = p - direction * (Distance(p, prev) / 3.0f);
    }
    samples_.push_back(anchors_.front());
    lengths_.push_back(0.0f);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // Starts at 1 because the segment's first point is already the last sample; three anchors
        // give 1 + 2 * 24 = 49 samples.
        for (int32_t s = 1; s <= kSamplesPerSegment; ++s) {
            const float t = static_cast<float>(s) / kSamplesPerSegment;
            const Vector3 point = s == kSamplesPerSegment ? anchors_[i + 1] : Cubic(anchors_[i], forward[i], backward[i + 1], anchors_[i + 1], t);
            lengths_.push_back(lengths_.back() + Distance(samples_.back(), point));
            samples_.push_back(point);
        }
    }
}

std::pair<std::size_t, float> BezierPath::Locate(float distance, EndOfPathInstruction end) const {
    const float total = length();
    if (samples_.size() < 2 || !(total > 0.0f)) return {0, 0.0f};
    // Positive infinity becomes the full length; negative infinity and NaN become 0.
    if (!std::isfinite(distance)) distance = distance > 0.0f ? total : 0.0f;
    switch (end) {
        case EndOfPathInstruction::Loop:
            // fmod keeps the sign, hence the correction: on a length of 10, -3 becomes 7, while
            // exactly 10 wraps to 0.
            distance = std::fmod(distance, total);
            if (distance < 0.0f) distance += total;
            break;
        case EndOfPathInstruction::Reverse: {
            // One period runs there and back: on a length of 10, 13 becomes 7, and -3 becomes 17
            // and then 3.
            float wrapped = std::fmod(distance, 2.0f * total);
            if (wrapped < 0.0f) wrapped += 2.0f * total;
            distance = wrapped > total ? 2.0f * total - wrapped : wrapped;
            break;
        }
        case EndOfPathInstruction::Stop:
            distance = std::clamp(distance, 0.0f, total);
            break;
    }
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    std::size_t next = static_cast<std::size_t>(it - lengths_.begin());
    // At the full length upper_bound returns the end, so the clamp picks the last pair, with a
    // share of 1. With lengths 0, 1, 3 and a distance of 2, next is 2 and the result is {1, 0.5}.
    next = std::clamp<std::size_t>(next, 1, samples_.size() - 1);
    const float span = lengths_[next] - lengths_[next - 1];
    const float share = span > 0.0f ? (distance - lengths_[next - 1]) / span : 0.0f;
    return {next - 1, std::clamp(share, 0.0f, 1.0f)};
}

Vector3 BezierPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
    if (samples_.empty()) return {};
    // Locate() returns index 0 here, and index + 1 would be past the end.
    if (samples_.size() == 1) return samples_.front();
    const auto [index, share] = Locate(distance, end);
    return samples_[index] + (samples_[index + 1] - samples_[index]) * share;
}

Vector3 BezierPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
    if (samples_.size() < 2) return {};
    const auto [index, share] = Locate(distance, end);
    (void)share;
    // The direction is that of the straight piece between two samples, so it changes in steps
    // along the curve.
    return Normalized(samples_[index + 1] - samples_[index]);
}

}  // namespace platform
