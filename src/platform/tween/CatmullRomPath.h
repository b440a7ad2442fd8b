#pragma once
// A Catmull-Rom spline through a list of points, walked at constant speed: a table of sampled
// lengths (resolution samples per segment) maps a share of the whole length to a curve point.
// The ends take mirrored control points. TweenMetric<T> gives the distance between two values;
// it exists for float here and is specialised next to each vector type that paths use.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
struct TweenMetric;

template <>
struct TweenMetric<float> {
    static float distance(float a, float b) { return std::fabs(b - a); }
};

template <typename T>
class CatmullRomPath {
public:
    CatmullRomPath() = default;

    CatmullRomPath(const std::vector<T>& points, int32_t resolution) : resolution_(std::max(1, resolution)) {
        for (const T& point : points) {
            // A repeated point adds no length and would leave a segment without direction.
            if (points_.empty() || TweenMetric<T>::distance(points_.back(), point) > 0.0f) points_.push_back(point);
        }
        buildLengthTable();
    }

    bool empty() const { return points_.empty(); }
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    const T& first() const { return points_.front(); }
    const T& last() const { return points_.back(); }

    // The point at the given share (0 to 1, clamped) of the path's length.
    T pointAt(float share) const {
        if (points_.size() < 2 || share <= 0.0f) return points_.front();
        if (share >= 1.0f) return points_.back();
        const float distance = share * length();
        const auto above = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
        const auto sample = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, above - lengths_.begin())) - 1;
        const float span = lengths_[sample + 1] - lengths_[sample];
        const float within = span > 0.0f ? (distance - lengths_[sample]) / span : 0.0f;
        const std::size_t segment = sample / static_cast<std::size_t>(resolution_);
        const float step = static_cast<float>(sample % static_cast<std::size_t>(resolution_)) + within;
        return segmentPoint(segment, step / static_cast<float>(resolution_));
    }

private:
    T controlPoint(std::ptrdiff_t index) const {
        const auto count = static_cast<std::ptrdiff_t>(points_.size());
        if (index < 0) return points_[0] + (points_[0] - points_[1]);
        if (index >= count) return points_[count - 1] + (points_[count - 1] - points_[count - 2]);
        return points_[static_cast<std::size_t>(index)];
    }

    T segmentPoint(std::size_t segment, float t) const {
        const auto i = static_cast<std::ptrdiff_t>(segment);
        const T p0 = controlPoint(i - 1);
        const T p1 = controlPoint(i);
        const T p2 = controlPoint(i + 1);
        const T p3 = controlPoint(i + 2);
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 + (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) * 0.5f;
    }

    void buildLengthTable() {
        if (points_.size() < 2) return;
        lengths_.push_back(0.0f);
        T previous = points_.front();
        for (std::size_t segment = 0; segment + 1 < points_.size(); ++segment) {
            for (int32_t k = 1; k <= resolution_; ++k) {
                const T point = segmentPoint(segment, static_cast<float>(k) / static_cast<float>(resolution_));
                lengths_.push_back(lengths_.back() + TweenMetric<T>::distance(previous, point));
                previous = point;
            }
        }
    }

    std::vector<T> points_;
    std::vector<float> lengths_;  // cumulative length at every sample, starting with 0
    int32_t resolution_ = 1;
};

}  // namespace platform
