#pragma once
// The scroll animation of the recycling lists and the scroller: a float tween of the engine's
// tween module keyed by the list component, so a drag, a new scroll or the tween module itself
// (kill by target) ends it in one place. It runs on unscaled time and stops with its owner.

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <memory>

namespace platform {

class Component;

// The ease of scrolls and snaps unless a caller names another.
inline constexpr Ease kScrollEase = Ease::OutCubic;

class ScrollTween {
public:
    ScrollTween() = default;
    // A copy of a list (of a template) starts without its animation.
    ScrollTween(const ScrollTween&) {}
    ScrollTween& operator=(const ScrollTween&) { return *this; }
    ~ScrollTween() = default;

    // Ends a running animation of the owner (its completion is not called) and starts one from
    // `from` to `to`; apply gets every step's value, done runs once at the end.
    void Start(Component& owner, float from, float to, float duration, Ease ease, std::function<void(float)> apply,
               std::function<void()> done);
    // Ends the owner's running animation without its completion.
    void Kill();
    bool running() const { return tween_ && tween_->isActive(); }

private:
    std::shared_ptr<Tween> tween_;
};

}  // namespace platform
