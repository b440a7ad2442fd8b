#pragma once
// Moves a value along a Catmull-Rom path: from where the target is when the tween starts through
// the waypoints, at constant speed along the curve (the ease shapes the progress). Relative
// waypoints are offsets from that start. A constraint can hold parts of the value (for example an
// axis kept where it started).

#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/PropertyTween.h"

#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class PathTween final : public PropertyTween<T> {
public:
    using typename PropertyTween<T>::Getter;
    using typename PropertyTween<T>::Setter;
    // Gets the start of the path and a point on it; gives the value to set.
    using Constraint = std::function<T(const T& start, const T& point)>;

    // resolution: samples per segment for the length table.
    PathTween(Getter getter, Setter setter, std::vector<T> waypoints, float duration, int32_t resolution)
        : PropertyTween<T>(std::move(getter), std::move(setter), duration), waypoints_(std::move(waypoints)), resolution_(resolution) {}

    PathTween& setConstraint(Constraint constraint) {
        constraint_ = std::move(constraint);
        return *this;
    }

    const CatmullRomPath<T>& path() const { return path_; }

protected:
    void startup() override {
        const T start = this->getter_();
        std::vector<T> points{start};
        for (const T& waypoint : waypoints_) points.push_back(constrained(start, this->relative_ ? start + waypoint : waypoint));
        path_ = CatmullRomPath<T>(points, resolution_);
    }
    T valueAt(float easedProgress) const override { return constrained(path_.first(), path_.pointAt(easedProgress)); }
    T loopChange() const override { return path_.last() - path_.first(); }

private:
    // Held parts are applied to the waypoints too, so they do not count in the path's length.
    T constrained(const T& start, const T& point) const { return constraint_ ? constraint_(start, point) : point; }

    std::vector<T> waypoints_;
    int32_t resolution_;
    Constraint constraint_;
    CatmullRomPath<T> path_;
};

}  // namespace platform
