/*
 * Keeps at most one float tween per instance: Start kills the running one before it creates and
 * stores the next.
 */
#include "platform/ui/lists/ScrollTween.h"

#include "platform/core/Component.h"
#include "platform/tween/EngineTweens.h"

namespace platform {

void ScrollTween::Start(Component& owner, float from, float to, float duration, Ease ease,
                        std::function<void(float)> apply, std::function<void()> done) {
    Kill();
    auto tween = tweenManagerOf(owner.engine()).value(from, to, duration, std::move(apply));
    tween->setTarget(&owner, aliveWhile(owner)).setEase(ease).setIgnoreTimeScale(true);
    // An empty callback is not installed, since calling an empty std::function throws.
    if (done) tween->onComplete(std::move(done));
    tween_ = std::move(tween);
}

void ScrollTween::Kill() {
    if (tween_) tween_->kill();
    tween_.reset();
}

}  // namespace platform
