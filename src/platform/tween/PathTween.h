#pragma once
// Moves a value along a Catmull-Rom path: from where the target is when the tween starts through
// the waypoints, at constant speed along the curve (the ease shapes the progress). Relative
// waypoints are offsets from that start.

#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/PropertyTween.h"

#include <utility>
#include <vector>

namespace platform {

template <typename T>
class PathTween final : public PropertyTween<T> {
public:
    using typename PropertyTween<T>::Getter;
    using typename PropertyTween<T>::Setter;

    // resolution: samples per segment for the length table.
    PathTween(Getter getter, Setter setter, std::vector<T> waypoints, float duration, int32_t resolution)
        : PropertyTween<T>(std::move(getter), std::move(setter), duration), waypoints_(std::move(waypoints)), resolution_(resolution) {}

    const CatmullRomPath<T>& path() const { return path_; }

protected:
    void startup() override {
        const T start = this->getter_();
        std::vector<T> points{start};
        for (const T& waypoint : waypoints_) points.push_back(this->relative_ ? start + waypoint : waypoint);
        path_ = CatmullRomPath<T>(points, resolution_);
    }
    T valueAt(float easedProgress) const override { return path_.pointAt(easedProgress); }
    T loopChange() const override { return path_.last() - path_.first(); }

private:
    std::vector<T> waypoints_;
    int32_t resolution_;
    CatmullRomPath<T> path_;
};

}  // namespace platform
