/*
 * Turns a time in seconds, delay included, into a loop index and a progress within that loop,
 * which the subclass shows in render(). Steps and jumps meet in goTo(), which checks the target,
 * then plays forward past loop ends one by one or goes straight back to an earlier state. started_
 * stays set once the delay has passed, while going back clears completed_. Callbacks may kill the
 * tween, so active_ is tested again before more work follows them.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenScope.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

Tween::Tween(double duration) : duration_(std::max(0.0, duration)) {}

Tween& Tween::setId(int32_t id) {
    id_ = id;
    return *this;
}

Tween& Tween::setTarget(const void* key, AliveCheck isAlive) {
    targetKey_ = key;
    targetAlive_ = std::move(isAlive);
    return *this;
}

Tween& Tween::setEase(Ease ease, float overshoot, float period) {
    ease_ = ease;
    easeOvershoot_ = overshoot;
    easePeriod_ = period;
    // easedAt() prefers a curve, so an old one would hide the new ease.
    easeCurve_ = nullptr;
    return *this;
}

Tween& Tween::setEaseCurve(EaseCurve curve) {
    easeCurve_ = std::move(curve);
    return *this;
}

Tween& Tween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::setLoops(int32_t loops, LoopType type) {
    // Zero plays once, any negative count is endless.
    loops_ = loops < 0 ? kInfiniteLoops : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::setIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

Tween& Tween::setAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::setScope(const TweenScope& scope) {
    scopeId_ = scope.id();
    return *this;
}

Tween& Tween::onStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::onKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

void Tween::play() {
    if (active_ && parent_ == nullptr) playing_ = true;
}

void Tween::pause() {
    if (parent_ == nullptr) playing_ = false;
}

void Tween::restart(bool includeDelay) {
    if (!active_ || parent_ != nullptr) return;
    if (targetGone()) {
        deactivate();
        return;
    }
    // started_ stays true, so the replay runs neither startup() nor onStart again.
    if (started_) rewind();
    completed_ = false;
    completedLoops_ = 0;
    playing_ = true;
    elapsed_ = includeDelay ? 0.0 : delay_;
}

void Tween::complete() {
    if (!active_ || completed_ || parent_ != nullptr) return;
    if (loops_ != kInfiniteLoops) {
        goTo(fullDuration());
        return;
    }
    goTo(std::max(elapsed_, delay_));  // begins the tween if it was still waiting
    if (!active_) return;
    renderLoop(completedLoops_, duration_);
    if (active_) finish();
}

void Tween::kill(bool complete) {
    if (!active_) return;
    if (complete) this->complete();
    if (!active_) return;  // completing may have killed it already
    deactivate();
}

double Tween::fullDuration() const {
    if (loops_ == kInfiniteLoops) return std::numeric_limits<double>::infinity();
    return delay_ + duration_ * static_cast<double>(loops_);
}

float Tween::easedAt(float linearProgress) const {
    if (easeCurve_) return easeCurve_(linearProgress);
    return evaluateEase(ease_, linearProgress, easeOvershoot_, easePeriod_);
}

void Tween::advance(float dt) {
    if (!active_ || !playing_ || completed_) return;
    goTo(elapsed_ + static_cast<double>(dt));
}

void Tween::goTo(double time) {
    if (!active_) return;
    if (targetGone()) {
        deactivate();
        return;
    }
    if (time < elapsed_) {
        goBackward(time);
    } else {
        goForward(time);
    }
}

void Tween::goForward(double time) {
    if (completed_) return;
    // A long step stops exactly at the end; for an endless tween the limit is infinity and changes
    // nothing.
    time = std::min(time, fullDuration());
    if (time < delay_) {
        elapsed_ = time;
        return;
    }
    if (!started_) {
        started_ = true;
        startup();
        fire(onStart_);
        if (!active_) return;
    } else if (time <= elapsed_) {
        return;  // already shown there
    }
    // With delay 1, duration 2 and 3 loops, a step from 0 to 5.5 shows the ends of loops 0 (at 3)
    // and 1 (at 5), then loop 2 at 0.5 seconds, progress 0.25.
    for (;;) {
        const double loopStart = delay_ + duration_ * static_cast<double>(completedLoops_);
        // The last loop's end is computed as in fullDuration(), so a time cut to that limit meets
        // it exactly and finishes.
        const double loopEnd = delay_ + duration_ * static_cast<double>(completedLoops_ + 1);
        if (time < loopEnd) {
            renderLoop(completedLoops_, time - loopStart);
            break;
        }
        renderLoop(completedLoops_, duration_);
        if (!active_) return;
        ++completedLoops_;
        if (loops_ != kInfiniteLoops && completedLoops_ >= loops_) {
            finish();
            return;
        }
        if (loopType_ != LoopType::Yoyo) beginNextLoop();
        if (!active_) return;
        if (duration_ <= 0.0) break;  // an endless zero-length tween plays one loop per step
    }
    elapsed_ = time;
    if (active_) fire(onUpdate_);
}

// Passes no loop ends on the way: only onUpdate fires, and not even that if the tween never began.
void Tween::goBackward(double time) {
    completed_ = false;
    elapsed_ = time;
    if (!started_) return;
    if (time <= delay_ || duration_ <= 0.0) {
        completedLoops_ = 0;
        rewind();
    } else {
        const double inLoops = time - delay_;
        auto loop = static_cast<int32_t>(std::floor(inLoops / duration_));
        // Keeps rounding near the very end from giving an index past the last loop, which is 2 for
        // 3 loops.
        if (loops_ != kInfiniteLoops) loop = std::min(loop, loops_ - 1);
        completedLoops_ = loop;
        renderLoop(loop, inLoops - duration_ * static_cast<double>(loop));
    }
    if (active_) fire(onUpdate_);
}

void Tween::renderLoop(int32_t loopIndex, double positionInLoop) {
    // The comparison also covers a zero duration, which shows the end instead of dividing by zero.
    double progress = positionInLoop >= duration_ ? 1.0 : positionInLoop / duration_;
    // Odd loops run backwards: loop 1 at progress 0.25 shows 0.75.
    if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) progress = 1.0 - progress;
    render(progress, loopIndex);
}

void Tween::finish() {
    // Set before the callbacks, so a complete() called from them returns at once.
    completed_ = true;
    if (loops_ != kInfiniteLoops) elapsed_ = fullDuration();
    fire(onUpdate_);
    if (!active_) return;
    fire(onComplete_);
    // Inside a sequence the tween stays alive, since the sequence may still move it back.
    if (active_ && autoKill_ && parent_ == nullptr) kill();
}

void Tween::deactivate() {
    // Cleared first, so a kill() from onKill returns at once and onKill fires a single time.
    active_ = false;
    playing_ = false;
    releaseChildren();
    fire(onKill_);
}

}  // namespace platform
