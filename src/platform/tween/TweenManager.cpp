/*
 * Keeps the tweens in one list and walks it by index to advance or kill them. Callbacks run during
 * a walk and may add or kill tweens, so a killed tween is only marked inactive and leaves the list
 * when the outermost Walk ends. Tweens inside a sequence are passed over, as their sequence moves
 * them.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

namespace platform {

void TweenManager::setCapacity(int32_t tweens, int32_t sequences) {
    tweens_.reserve(static_cast<std::size_t>(std::max(0, tweens) + std::max(0, sequences)));
}

std::shared_ptr<ValueTween<float>> TweenManager::value(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter share this float, so it lives as long as the tween holds them.
    auto current = std::make_shared<float>(from);
    return this->to<float>([current] { return *current; },
                           [current, onValue = std::move(onValue)](const float& v) {
                               *current = v;
                               if (onValue) onValue(v);
                           },
                           to, duration);
}

std::shared_ptr<Sequence> TweenManager::sequence() { return add(std::make_shared<Sequence>()); }

std::shared_ptr<Sequence> TweenManager::delayedCall(float delay, Tween::Callback callback, bool ignoreTimeScale) {
    auto call = sequence();
    // The wait is the whole sequence, so killing it early cancels the callback, unless complete is
    // asked for, which runs it at once.
    call->appendInterval(delay);
    call->onComplete(std::move(callback)).setIgnoreTimeScale(ignoreTimeScale);
    return call;
}

void TweenManager::update(float dt, float unscaledDt) {
    const Walk walk(*this);
    // By index: callbacks may add tweens (they wait for the next update) or kill any tween.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched anew each time, as a callback that adds a tween may move the list's storage; the
        // Walk keeps the tween itself alive.
        Tween* tween = tweens_[i].get();
        if (!tween->isSequenced()) tween->advance(tween->ignoresTimeScale() ? unscaledDt : dt);
    }
}

template <typename Match>
int32_t TweenManager::killWhere(Match match, bool complete) {
    int32_t killed = 0;
    const Walk walk(*this);
    // Fixed before the first kill, so a tween started from onKill is not killed in the same walk.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (!tween->isActive() || tween->isSequenced() || !match(*tween)) continue;
        tween->kill(complete);
        ++killed;
    }
    return killed;
}

template <typename Match>
int32_t TweenManager::countWhere(Match match) const {
    return static_cast<int32_t>(std::count_if(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& tween) {
        return tween->isActive() && !tween->isSequenced() && match(*tween);
    }));
}

int32_t TweenManager::kill(int32_t id, bool complete) {
    return killWhere([id](const Tween& t) { return t.id() == id; }, complete);
}

int32_t TweenManager::killTarget(const void* targetKey, bool complete) {
    // Tweens without a target hold a null key and would all match.
    if (targetKey == nullptr) return 0;
    return killWhere([targetKey](const Tween& t) { return t.targetKey() == targetKey; }, complete);
}

int32_t TweenManager::killScope(uint32_t scopeId, bool complete) {
    // 0 marks tweens made outside any scope; real ids start at 1.
    if (scopeId == 0) return 0;
    return killWhere([scopeId](const Tween& t) { return t.scopeId() == scopeId; }, complete);
}

int32_t TweenManager::killAll(bool complete) {
    return killWhere([](const Tween&) { return true; }, complete);
}

int32_t TweenManager::countById(int32_t id) const {
    return countWhere([id](const Tween& t) { return t.id() == id; });
}

int32_t TweenManager::countByTarget(const void* targetKey) const {
    return countWhere([targetKey](const Tween& t) { return t.targetKey() == targetKey; });
}

int32_t TweenManager::activeCount() const {
    return countWhere([](const Tween&) { return true; });
}

TweenManager::Walk::~Walk() {
    // A kill from an update's callback raises the count to 2 and its end leaves 1, so the update's
    // indexes stay valid.
    if (--manager_.walking_ > 0) return;
    std::erase_if(manager_.tweens_, [](const std::shared_ptr<Tween>& tween) { return !tween->isActive() || tween->isSequenced(); });
}

}  // namespace platform
