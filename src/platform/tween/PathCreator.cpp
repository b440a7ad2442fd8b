/*
 * Reads a path's local anchors from scene data and, on waking, transforms them to world space and
 * builds the path from them. The transform is applied at that moment only, so moving the object
 * later leaves the path where it is.
 */
#include "platform/tween/PathCreator.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

#include <nlohmann/json.hpp>

namespace platform {

void PathCreator::ReadFields(const nlohmann::json& fields) {
    const auto it = fields.find("points");
    if (it == fields.end()) return;
    if (!it->is_array() || it->size() > kMaxPoints) throw SceneError("field \"points\" needs at most 1024 points");
    localPoints_.clear();
    for (const auto& point : *it) {
        if (!point.is_array() || point.size() < 2 || !point[0].is_number() || !point[1].is_number())
            throw SceneError("field \"points\" needs [x, y] pairs, not " + point.dump());
        localPoints_.push_back({point[0].get<float>(), point[1].get<float>(), 0.0f});
    }
}

void PathCreator::Awake() {
    // Without local anchors the path stays untouched, which keeps one set through SetWorldPoints
    // before waking.
    if (localPoints_.empty()) return;
    std::vector<Vector3> world;
    world.reserve(localPoints_.size());
    for (const Vector3& p : localPoints_) world.push_back(transform().TransformPoint(p));
    path_ = BezierPath(world);
}

}  // namespace platform
