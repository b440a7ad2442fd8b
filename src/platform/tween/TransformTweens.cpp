/*
 * Builds tweens that move, scale, rotate or send a transform along a path. Each function pairs a
 * getter with a setter, in local or world space where a space can be chosen, lets the manager
 * create the tween, and passes it through onTransform before returning it. The getters and setters
 * hold the transform by reference, so the liveness check attached there is what ties the tween to
 * the life of the game object.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/core/GameObject.h"
#include "platform/tween/EngineTweens.h"

#include <utility>

namespace platform {

namespace {

std::function<Vector3()> positionGetter(Transform& transform, Space space) {
    if (space == Space::Local) return [&transform] { return transform.localPosition(); };
    return [&transform] { return transform.position(); };
}

std::function<void(const Vector3&)> positionSetter(Transform& transform, Space space) {
    if (space == Space::Local) return [&transform](const Vector3& p) { transform.SetLocalPosition(p); };
    return [&transform](const Vector3& p) { transform.SetPosition(p); };
}

// Returns a reference into v, so the result can be assigned to as well as read; v must outlive it.
float& component(Vector3& v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

template <typename P>
std::shared_ptr<P> onTransform(std::shared_ptr<P> tween, Transform& transform) {
    // The transform's address is the shared key of the tweens built here, so ending tweens by that
    // target covers moves, turns and scaling together. Liveness comes from the game object that
    // owns the transform.
    tween->setTarget(&transform, aliveWhile(transform.gameObject()));
    return tween;
}

}  // namespace

std::shared_ptr<ValueTween<Vector3>> moveTo(TweenManager& tweens, Transform& transform, Vector3 end, float duration, Space space) {
    return onTransform(tweens.to<Vector3>(positionGetter(transform, space), positionSetter(transform, space), end, duration), transform);
}

std::shared_ptr<ValueTween<float>> moveAxisTo(TweenManager& tweens, Transform& transform, Axis axis, float end, float duration,
                                              Space space) {
    auto get = positionGetter(transform, space);
    auto set = positionSetter(transform, space);
    return onTransform(tweens.to<float>([get, axis] {
        Vector3 p = get();
        return component(p, axis);
    },
                                        [get, set, axis](const float& value) {
                                            // The position is read afresh at each step and only
                                            // one component replaced, so tweens on different axes
                                            // can run together. Writing x = 3 into (1, 5, 0) gives
                                            // (3, 5, 0).
                                            Vector3 p = get();
                                            component(p, axis) = value;
                                            set(p);
                                        },
                                        end, duration),
                       transform);
}

std::shared_ptr<ValueTween<Vector3>> scaleTo(TweenManager& tweens, Transform& transform, Vector3 end, float duration) {
    return onTransform(tweens.to<Vector3>([&transform] { return transform.localScale(); },
                                          [&transform](const Vector3& s) { transform.SetLocalScale(s); }, end, duration),
                       transform);
}

// The angle is interpolated as a plain number with no wrapping: from a reading of 350 to 10 it
// goes down through 180 and does not take the short way over 360.
std::shared_ptr<ValueTween<float>> rotateTo(TweenManager& tweens, Transform& transform, float degrees, float duration, Space space) {
    std::function<float()> get = [&transform] { return transform.rotation(); };
    std::function<void(const float&)> set = [&transform](const float& r) { transform.SetRotation(r); };
    if (space == Space::Local) {
        get = [&transform] { return transform.localRotation(); };
        set = [&transform](const float& r) { transform.SetLocalRotation(r); };
    }
    return onTransform(tweens.to<float>(std::move(get), std::move(set), degrees, duration), transform);
}

std::shared_ptr<PathTween<Vector3>> pathTo(TweenManager& tweens, Transform& transform, std::vector<Vector3> waypoints, float duration,
                                           const PathOptions& options, Space space) {
    auto tween = tweens.path<Vector3>(positionGetter(transform, space), positionSetter(transform, space), std::move(waypoints), duration,
                                      options.resolution);
    // The constraint must be in place before the tween starts, since the path is built from
    // constrained waypoints. With lockY, a start of (0, 2, 0) turns waypoint (4, 6, 0) into (4, 2,
    // 0). The options are captured by value because the constraint outlives this call.
    if (options.lockX || options.lockY || options.lockZ) {
        tween->setConstraint([options](const Vector3& start, const Vector3& point) {
            return Vector3{options.lockX ? start.x : point.x, options.lockY ? start.y : point.y, options.lockZ ? start.z : point.z};
        });
    }
    return onTransform(std::move(tween), transform);
}

std::shared_ptr<JumpTween<Vector3>> jumpTo(TweenManager& tweens, Transform& transform, Vector3 end, float power, int32_t jumps,
                                           float duration, Space space) {
    // The power is the peak height along y in the chosen space. With power 2 and two jumps, eased
    // progress 0.25 is the top of the first arc, 2 above the straight line, and 0.5 is back on the
    // line.
    return onTransform(tweens.jump<Vector3>(positionGetter(transform, space), positionSetter(transform, space), end,
                                            Vector3{0.0f, power, 0.0f}, jumps, duration),
                       transform);
}

}  // namespace platform
