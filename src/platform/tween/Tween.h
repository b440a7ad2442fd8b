#pragma once
// The common part of every tween: timing (duration, delay, loops), easing, identity (id, target,
// scope), callbacks and the play state. A tween is advanced either by the TweenManager (when it
// plays on its own) or by the sequence it was put into. Handles are shared pointers: a handle
// stays valid after the tween is killed and then simply reports it is no longer active.

#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class Sequence;
class TweenManager;
class TweenScope;

enum class LoopType {
    Restart,      // every loop plays from the start again
    Yoyo,         // every other loop plays backwards
    Incremental,  // every loop continues from where the previous one ended
};

class Tween {
public:
    using Callback = std::function<void()>;
    using AliveCheck = std::function<bool()>;

    // Loop count that never ends.
    static constexpr int32_t kInfiniteLoops = -1;

    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Settings. They are meant to be made before the tween starts.
    Tween& setId(int32_t id);
    // The key that kill-by-target matches. isAlive, when given, is asked before every step; once it
    // answers false the tween stops without touching its target again (only OnKill runs).
    Tween& setTarget(const void* key, AliveCheck isAlive = {});
    Tween& setEase(Ease ease, float overshoot = kDefaultEaseOvershoot, float period = kDefaultEasePeriod);
    Tween& setEaseCurve(EaseCurve curve);
    Tween& setDelay(float seconds);
    // loops: number of plays, kInfiniteLoops for endless.
    Tween& setLoops(int32_t loops, LoopType type = LoopType::Restart);
    // true: advanced by the unscaled frame time, so a changed time scale does not touch it.
    Tween& setIgnoreTimeScale(bool ignore);
    // false keeps the tween alive after it completes, so it can be restarted or looked up by id.
    Tween& setAutoKill(bool autoKill);
    Tween& setScope(const TweenScope& scope);

    Tween& onStart(Callback callback);     // once, when the delay is over and the tween begins
    Tween& onUpdate(Callback callback);    // after every step that moved the tween
    Tween& onComplete(Callback callback);  // when the last loop ends (each time it ends, if replayed)
    Tween& onKill(Callback callback);      // when the tween is killed, for whatever reason

    // Control. A tween inside a sequence follows its sequence: only kill() acts on it.
    void play();
    void pause();
    // Back to the start (values of a started tween are put back) and playing; with includeDelay
    // the delay is waited again.
    void restart(bool includeDelay = true);
    // Jumps to the end of the last loop, firing what lies on the way and OnComplete. An endless
    // tween ends its current loop.
    void complete();
    // Stops the tween for good. With complete, it first jumps to its end as complete() does.
    void kill(bool complete = false);

    // State.
    bool isActive() const { return active_; }
    bool isPlaying() const { return active_ && playing_ && !completed_; }
    bool isComplete() const { return completed_; }
    bool isSequenced() const { return parent_ != nullptr; }
    float duration() const { return static_cast<float>(duration_); }
    float delay() const { return static_cast<float>(delay_); }
    int32_t loops() const { return loops_; }
    int32_t completedLoops() const { return completedLoops_; }
    // Seconds since the start, delay included (loops count on).
    double elapsed() const { return elapsed_; }
    // Delay plus all loops; infinity for endless tweens.
    double fullDuration() const;
    std::optional<int32_t> id() const { return id_; }
    const void* targetKey() const { return targetKey_; }
    uint32_t scopeId() const { return scopeId_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }

protected:
    explicit Tween(double duration);

    // Captures start values when the tween begins (after its delay).
    virtual void startup() {}
    // Shows the tween at linear progress (0 start, 1 end) of loop number loopIndex; the loop
    // direction is already applied.
    virtual void render(double linearProgress, int32_t loopIndex) = 0;
    // Puts a started tween back to its beginning without firing anything on the way.
    virtual void rewind() { render(0.0, 0); }
    // Called before a loop that plays from the start again (every loop type but Yoyo).
    virtual void beginNextLoop() {}
    // Called once the tween is killed.
    virtual void releaseChildren() {}

    float easedAt(float linearProgress) const;
    bool easesLinearly() const { return !easeCurve_ && ease_ == Ease::Linear; }
    LoopType loopType() const { return loopType_; }
    double durationExact() const { return duration_; }
    void setDurationExact(double duration) { duration_ = duration; }

private:
    friend class Sequence;
    friend class TweenManager;

    // Moves the tween to time (seconds since its start, delay included): forwards it passes loop
    // ends and completion, backwards it shows the earlier state directly.
    void goTo(double time);
    void goForward(double time);
    void goBackward(double time);
    void renderLoop(int32_t loopIndex, double positionInLoop);
    void finish();
    // Advance by one frame of the manager.
    void advance(float dt);
    bool targetGone() const { return targetAlive_ && !targetAlive_(); }
    // Ends the tween; only OnKill runs.
    void deactivate();
    void fire(const Callback& callback) const {
        if (callback) callback();
    }

    double duration_;
    double delay_ = 0.0;
    int32_t loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    float easeOvershoot_ = kDefaultEaseOvershoot;
    float easePeriod_ = kDefaultEasePeriod;
    EaseCurve easeCurve_;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    std::optional<int32_t> id_;
    const void* targetKey_ = nullptr;
    AliveCheck targetAlive_;
    uint32_t scopeId_ = 0;

    Callback onStart_;
    Callback onUpdate_;
    Callback onComplete_;
    Callback onKill_;

    Sequence* parent_ = nullptr;
    bool active_ = true;
    bool playing_ = true;
    bool started_ = false;
    bool completed_ = false;
    double elapsed_ = 0.0;
    int32_t completedLoops_ = 0;
};

}  // namespace platform
