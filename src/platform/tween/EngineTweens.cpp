/*
 * Creates an engine's tween manager on demand and supplies the liveness check for tweens on engine
 * objects.
 */
#include "platform/tween/EngineTweens.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

#include <memory>

namespace platform {

TweenManager& tweenManagerOf(Engine& engine) {
    if (auto* tweens = engine.service<TweenManager>()) return *tweens;
    auto* tweens = engine.addService(std::make_shared<TweenManager>());
    engine.addHook(FramePhase::Tweens, [tweens](const Time& time) { tweens->update(time.deltaTime(), time.unscaledDeltaTime()); });
    return *tweens;
}

Tween::AliveCheck aliveWhile(Object& object) {
    // The check captures an ObjectRef by value, not the reference, which would dangle after
    // destruction.
    return [ref = ObjectRef<Object>(&object)] { return ref.IsAlive(); };
}

}  // namespace platform
