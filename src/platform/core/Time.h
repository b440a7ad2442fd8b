#pragma once
// The one clock of the engine. The engine advances it once per frame with the frame time;
// everything that runs in the frame reads it.

#include <cstdint>
#include <functional>

namespace platform {

class Time {
public:
    float deltaTime() const { return deltaTime_; }                  // scaled frame time
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // frame time as stepped
    double time() const { return time_; }                           // scaled time since start
    double unscaledTime() const { return unscaledTime_; }           // unscaled time since start
    int64_t frameCount() const { return frameCount_; }              // frames begun so far

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // Step of fixed-rate work (physics): the fixed-step phase runs as many steps of this length
    // as the scaled time since the last ones holds (a few at most per frame).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0f ? dt : fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }  // scaled time of the fixed steps run so far

    // Wall-clock seconds since the engine started; not stepped, so only for what must follow real
    // time (time-outs shown to the player, frame pacing). Never for game timing.
    double realtimeSinceStartup() const { return wallClock_ ? wallClock_() : unscaledTime_; }

private:
    friend class Engine;
    // Begins a frame of the given (unscaled) length; negative lengths count as zero.
    void BeginFrame(float unscaledDelta) {
        if (!(unscaledDelta > 0.0f)) unscaledDelta = 0.0f;
        ++frameCount_;
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        unscaledTime_ += unscaledDelta;
        time_ += deltaTime_;
    }

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    double fixedTime_ = 0.0;
    std::function<double()> wallClock_;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    int64_t frameCount_ = 0;
};

}  // namespace platform
