#pragma once
// The tracks of a skeleton: each track plays one animation entry at a time and a queue of
// entries after it. Entries and the state raise Start, Complete (at each end of a loop, once
// for a non-looping entry), End (replaced, cleared or finished) and Event callbacks; a listener
// given an owner object is skipped once that object is destroyed.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/EngineLog.h"

namespace platform {

class TrackEntry {
public:
    static constexpr const char* kEmptyName = "<empty>";

    const std::string& animationName() const { return animation_->name; }
    const SkeletonAnimationData& animation() const { return *animation_; }
    int32_t trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float delay() const { return delay_; }
    float mixDuration() const { return mixDuration_; }

    // Seconds since the entry began; the part of the animation shown (start and end); the time
    // at which the track stops it (none by default).
    float trackTime() const { return static_cast<float>(trackTime_); }
    void SetTrackTime(float t) { trackTime_ = t; }
    float animationStart() const { return animationStart_; }
    void SetAnimationStart(float t) { animationStart_ = t; }
    float animationEnd() const { return animationEnd_; }
    void SetAnimationEnd(float t) { animationEnd_ = t; }
    float trackEnd() const { return trackEnd_; }
    void SetTrackEnd(float t) { trackEnd_ = t; }
    // The time in the animation now (wrapped for a looping entry).
    float animationTime() const;
    // Whether it has played to its end at least once.
    bool IsComplete() const { return trackTime_ + 1e-6 >= animationEnd_ - animationStart_; }
    bool isEmptyAnimation() const { return animation_->name == kEmptyName; }

    platform::Event<TrackEntry&> Start, Complete, End;
    platform::Event<TrackEntry&, const TimedEvent&> Event;

private:
    friend class AnimationState;
    // The skeleton data's own animation (shared with the data, never copied), or a stand-in.
    std::shared_ptr<const SkeletonAnimationData> animation_;
    int32_t track_ = 0;
    bool loop_ = false;
    float timeScale_ = 1.0f;
    float delay_ = 0.0f;
    float mixDuration_ = 0.0f;
    double trackTime_ = 0.0;  // summed in double: many small steps land on the exact end
    float animationStart_ = 0.0f;
    float animationEnd_ = 0.0f;
    float trackEnd_ = std::numeric_limits<float>::infinity();
    bool started_ = false;
    bool ended_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    static constexpr int32_t kMaxTracks = 16;
    static constexpr std::size_t kMaxQueued = 64;

    AnimationState(std::shared_ptr<const SkeletonData> data, EngineLog* log = nullptr);

    const SkeletonData& data() const { return *data_; }
    void SetData(std::shared_ptr<const SkeletonData> data) { data_ = std::move(data); }

    // Replaces the track's entry and its queue. An unknown animation plays a placeholder of
    // 0.5 s under that name, with one warning. Null for a track out of range.
    TrackEntryPtr SetAnimation(int32_t track, const std::string& name, bool loop);
    // Queues after the last entry of the track. A delay <= 0 counts from the end of the entry
    // before (its duration plus the delay); with an empty track it starts at once.
    TrackEntryPtr AddAnimation(int32_t track, const std::string& name, bool loop, float delay);
    TrackEntryPtr SetEmptyAnimation(int32_t track, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int32_t track, float mixDuration, float delay);
    void ClearTrack(int32_t track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int32_t track) const;
    const std::vector<TrackEntryPtr>& tracks() const { return current_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Advances every track by dt seconds, raising the callbacks of what the step passed.
    void Update(float dt);
    // Whether callbacks may still run: the owner's check, so a destroyed holder hears nothing.
    void SetAliveCheck(std::function<bool()> alive) { alive_ = std::move(alive); }

    platform::Event<TrackEntry&> Start, Complete, End;
    platform::Event<TrackEntry&, const TimedEvent&> Event;

private:
    TrackEntryPtr MakeEntry(int32_t track, const std::string& name, bool loop);
    bool Alive() const { return !alive_ || alive_(); }
    void Begin(TrackEntry& entry);
    void Finish(TrackEntry& entry);
    void Advance(int32_t track, float dt);
    // Raises what the step passed; fromStart counts events at its very start. False once the
    // holder is gone.
    bool Dispatch(TrackEntry& entry, double from, double to, bool fromStart);

    std::shared_ptr<const SkeletonData> data_;
    EngineLog* log_;
    std::vector<TrackEntryPtr> current_;
    std::vector<std::vector<TrackEntryPtr>> queued_;
    float timeScale_ = 1.0f;
    std::function<bool()> alive_;
};

}  // namespace platform
