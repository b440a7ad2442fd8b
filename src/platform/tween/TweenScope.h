#pragma once
// A group of tweens that end together, for example everything a battle started: the battle owns a
// scope, its tweens join it, and when the battle goes the scope kills them. The manager must
// outlive its scopes.

#include <cstdint>

namespace platform {

class TweenManager;

class TweenScope {
public:
    explicit TweenScope(TweenManager& manager);
    // Kills the scope's tweens without completing them.
    ~TweenScope();
    TweenScope(const TweenScope&) = delete;
    TweenScope& operator=(const TweenScope&) = delete;

    uint32_t id() const { return id_; }

    // While entered, every tween the manager creates joins this scope. leave() gives the scope
    // that was current before back.
    void enter();
    void leave();
    bool isEntered() const { return entered_; }

    // Kills the scope's tweens now (optionally completing them); returns how many.
    int32_t kill(bool complete = false);

private:
    TweenManager& manager_;
    uint32_t id_;
    uint32_t previous_ = 0;
    bool entered_ = false;
};

}  // namespace platform
