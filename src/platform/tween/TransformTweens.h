#pragma once
// Tweens of a Transform: position (world or local, whole or one axis), scale, rotation, Catmull-Rom
// paths and jumps. Each is keyed by the Transform (killTarget(&transform)) and stops without
// touching it once its GameObject is destroyed.

#include "platform/core/Transform.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/TweenManager.h"

#include <memory>
#include <vector>

namespace platform {

template <>
struct TweenMetric<Vector3> {
    static float distance(Vector3 a, Vector3 b) {
        const Vector3 d = b - a;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
};

enum class Space { World, Local };
enum class Axis { X, Y, Z };

struct PathOptions {
    int32_t resolution = 10;  // samples per segment for constant speed
    // Held axes keep the value they had when the path started.
    bool lockX = false;
    bool lockY = false;
    bool lockZ = false;
};

std::shared_ptr<ValueTween<Vector3>> moveTo(TweenManager& tweens, Transform& transform, Vector3 end, float duration,
                                            Space space = Space::World);
std::shared_ptr<ValueTween<float>> moveAxisTo(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration,
                                              Space space = Space::World);
// Local scale.
std::shared_ptr<ValueTween<Vector3>> scaleTo(TweenManager& tweens, Transform& transform, Vector3 end, float duration);
// Degrees about the view axis, straight from the current angle to the end angle.
std::shared_ptr<ValueTween<float>> rotateTo(TweenManager& tweens, Transform& transform, float degrees, float duration,
                                            Space space = Space::World);
// From the current position through the waypoints.
std::shared_ptr<PathTween<Vector3>> pathTo(TweenManager& tweens, Transform& transform, std::vector<Vector3> waypoints,
                                           float duration, const PathOptions& options = {}, Space space = Space::World);
// To end in the given number of arcs, each rising by power along y.
std::shared_ptr<JumpTween<Vector3>> jumpTo(TweenManager& tweens, Transform& transform, Vector3 end, float power, int32_t jumps,
                                           float duration, Space space = Space::World);

}  // namespace platform
