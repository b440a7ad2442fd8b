#pragma once
// Creates, runs and ends tweens. The frame loop calls update(dt, unscaledDt) once a frame, in its
// "tweens and delayed calls" phase; nothing here reads a clock. A tween plays from the first update
// after its creation. Tweens created inside callbacks during an update start on the next update.

#include "platform/tween/PathTween.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class TweenManager {
public:
    template <typename T>
    using Getter = std::function<T()>;
    template <typename T>
    using Setter = std::function<void(const T&)>;

    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Initial room for running tweens and sequences; more still fit, the lists grow.
    void setCapacity(int32_t tweens, int32_t sequences);
    // Ease given to new tweens (sequences start linear). OutQuad unless changed.
    void setDefaultEase(Ease ease) { defaultEase_ = ease; }
    Ease defaultEase() const { return defaultEase_; }
    // Whether new tweens are killed when they complete. True unless changed.
    void setDefaultAutoKill(bool autoKill) { defaultAutoKill_ = autoKill; }

    template <typename T>
    std::shared_ptr<ValueTween<T>> to(Getter<T> getter, Setter<T> setter, T endValue, float duration) {
        return addProperty(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
    }

    // A float that lives in the tween only, from `from` to `to`; onValue gets every step's value.
    std::shared_ptr<ValueTween<float>> value(float from, float to, float duration, std::function<void(float)> onValue);

    template <typename T>
    std::shared_ptr<JumpTween<T>> jump(Getter<T> getter, Setter<T> setter, T endValue, T jumpOffset, int32_t jumps, float duration) {
        return addProperty(std::make_shared<JumpTween<T>>(std::move(getter), std::move(setter), endValue, jumpOffset, jumps, duration));
    }

    template <typename T>
    std::shared_ptr<PathTween<T>> path(Getter<T> getter, Setter<T> setter, std::vector<T> waypoints, float duration,
                                       int32_t resolution = 10) {
        return addProperty(std::make_shared<PathTween<T>>(std::move(getter), std::move(setter), std::move(waypoints), duration, resolution));
    }

    std::shared_ptr<Sequence> sequence();

    // Calls back after delay seconds; by default on unscaled time, as tween libraries usually do.
    std::shared_ptr<Sequence> delayedCall(float delay, Tween::Callback callback, bool ignoreTimeScale = true);

    // Advances every playing tween: by dt, or by unscaledDt when it ignores the time scale.
    void update(float dt, float unscaledDt);

    // Kill operations act on tweens that play on their own (not those inside a sequence) and
    // return how many they killed. With complete, each jumps to its end and completes first.
    int32_t kill(int32_t id, bool complete = false);
    int32_t killTarget(const void* targetKey, bool complete = false);
    int32_t killScope(uint32_t scopeId, bool complete = false);
    int32_t killAll(bool complete = false);

    // Live tweens (not killed) with that id, complete ones kept alive included.
    int32_t countById(int32_t id) const;
    int32_t countByTarget(const void* targetKey) const;
    int32_t activeCount() const;

    uint32_t currentScope() const { return currentScope_; }

private:
    friend class TweenScope;

    template <typename P>
    std::shared_ptr<P> addProperty(std::shared_ptr<P> tween) {
        tween->setEase(defaultEase_);
        return add(std::move(tween));
    }
    template <typename P>
    std::shared_ptr<P> add(std::shared_ptr<P> tween) {
        tween->setAutoKill(defaultAutoKill_);
        tween->scopeId_ = currentScope_;
        tweens_.push_back(tween);
        return tween;
    }

    template <typename Match>
    int32_t killWhere(Match match, bool complete);
    template <typename Match>
    int32_t countWhere(Match match) const;
    // Marks a walk over tweens_ by index; when the outermost walk ends, killed tweens and those
    // that went into a sequence are dropped.
    class Walk {
    public:
        explicit Walk(TweenManager& manager) : manager_(manager) { ++manager_.walking_; }
        ~Walk();
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        TweenManager& manager_;
    };
    uint32_t newScopeId() { return ++lastScopeId_; }

    std::vector<std::shared_ptr<Tween>> tweens_;
    int32_t walking_ = 0;  // nested walks over tweens_ (an update, a kill from a callback)
    Ease defaultEase_ = Ease::OutQuad;
    bool defaultAutoKill_ = true;
    uint32_t currentScope_ = 0;
    uint32_t lastScopeId_ = 0;
};

}  // namespace platform
