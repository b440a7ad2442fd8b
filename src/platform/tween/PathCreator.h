#pragma once

#include "platform/core/Component.h"
#include "platform/tween/BezierPath.h"

namespace platform {

// A Bézier path laid out in a scene: its anchors are written in the object's local space
// (field "points": [[x, y], ...]) and placed in the world when the object wakes; code may give
// it new world anchors at any time.
class PathCreator : public Component {
public:
    static constexpr std::size_t kMaxPoints = BezierPath::kMaxAnchors;

    const BezierPath& path() const { return path_; }
    void SetWorldPoints(const std::vector<Vector3>& points) { path_ = BezierPath(points); }

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;

private:
    std::vector<Vector3> localPoints_;
    BezierPath path_;
};

}  // namespace platform
