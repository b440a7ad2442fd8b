#include "platform/anim/AnimationState.h"

#include <cmath>

namespace platform {

float TrackEntry::animationTime() const {
    const float length = animationEnd_ - animationStart_;
    if (loop_ && length > 0.0f) return animationStart_ + static_cast<float>(std::fmod(trackTime_, static_cast<double>(length)));
    return std::min(animationStart_ + static_cast<float>(trackTime_), animationEnd_);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, EngineLog* log)
    : data_(std::move(data)), log_(log), current_(kMaxTracks), queued_(kMaxTracks) {}

TrackEntryPtr AnimationState::MakeEntry(int32_t track, const std::string& name, bool loop) {
    auto entry = std::make_shared<TrackEntry>();
    entry->track_ = track;
    entry->loop_ = loop;
    static const auto empty = std::make_shared<const SkeletonAnimationData>(SkeletonAnimationData{TrackEntry::kEmptyName, 0.0f, {}, {}});
    if (name == TrackEntry::kEmptyName) {
        entry->animation_ = empty;
    } else if (const SkeletonAnimationData* animation = data_->FindAnimation(name)) {
        entry->animation_ = std::shared_ptr<const SkeletonAnimationData>(data_, animation);
    } else {
        if (log_) log_->WarningOnce("skeleton:" + data_->name() + "/" + name,
                                    "unknown animation " + name + " of skeleton " + data_->name() + " (a placeholder plays)");
        entry->animation_ = std::make_shared<const SkeletonAnimationData>(SkeletonAnimationData{name, 0.5f, {}, {}});
    }
    entry->animationEnd_ = entry->animation_->duration;
    return entry;
}

TrackEntryPtr AnimationState::SetAnimation(int32_t track, const std::string& name, bool loop) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    queued_[track].clear();
    if (auto old = current_[track]) {
        current_[track] = nullptr;
        Finish(*old);
    }
    auto entry = MakeEntry(track, name, loop);
    current_[track] = entry;
    return entry;
}

TrackEntryPtr AnimationState::AddAnimation(int32_t track, const std::string& name, bool loop, float delay) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    auto& queue = queued_[track];
    const TrackEntryPtr last = !queue.empty() ? queue.back() : current_[track];
    if (!last) {
        auto entry = SetAnimation(track, name, loop);
        entry->delay_ = std::max(0.0f, delay);
        return entry;
    }
    if (queue.size() >= kMaxQueued) return nullptr;
    auto entry = MakeEntry(track, name, loop);
    // The delay counts from the start of the entry before; <= 0 counts back from its end.
    const float before = last->animationEnd_ - last->animationStart_;
    entry->delay_ = delay <= 0.0f ? std::max(0.0f, before + delay) : delay;
    queue.push_back(entry);
    return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int32_t track, float mixDuration) {
    auto entry = SetAnimation(track, TrackEntry::kEmptyName, false);
    if (entry) {
        entry->mixDuration_ = mixDuration;
        entry->animationEnd_ = std::max(0.0f, mixDuration);
    }
    return entry;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int32_t track, float mixDuration, float delay) {
    auto entry = AddAnimation(track, TrackEntry::kEmptyName, false, delay);
    if (entry) {
        entry->mixDuration_ = mixDuration;
        entry->animationEnd_ = std::max(0.0f, mixDuration);
    }
    return entry;
}

void AnimationState::ClearTrack(int32_t track) {
    if (track < 0 || track >= kMaxTracks) return;
    queued_[track].clear();
    if (auto old = current_[track]) {
        current_[track] = nullptr;
        Finish(*old);
    }
}

void AnimationState::ClearTracks() {
    for (int32_t track = 0; track < kMaxTracks; ++track) ClearTrack(track);
}

TrackEntryPtr AnimationState::GetCurrent(int32_t track) const {
    return track >= 0 && track < kMaxTracks ? current_[track] : nullptr;
}

void AnimationState::Begin(TrackEntry& entry) {
    if (entry.started_) return;
    entry.started_ = true;
    if (Alive()) entry.Start.Invoke(entry);
    if (Alive()) Start.Invoke(entry);
}

void AnimationState::Finish(TrackEntry& entry) {
    if (entry.ended_) return;
    entry.ended_ = true;
    if (Alive()) entry.End.Invoke(entry);
    if (Alive()) End.Invoke(entry);
}

bool AnimationState::Dispatch(TrackEntry& entry, double from, double to, bool fromStart) {
    constexpr double kEps = 1e-6;  // a time within this of the step's end counts as reached
    const double length = entry.animationEnd_ - entry.animationStart_;
    const bool looping = entry.loop_ && length > 0.0;
    from += kEps;
    to += kEps;
    // Events and completions the step from..to passed, in time order, once per loop.
    const int64_t firstLoop = looping ? static_cast<int64_t>(std::floor(from / length)) : 0;
    const int64_t lastLoop = looping ? static_cast<int64_t>(std::floor(to / length)) : 0;
    // Held here: the entry keeps its animation, but a listener may drop the entry itself.
    const std::shared_ptr<const SkeletonAnimationData> animation = entry.animation_;
    const auto& events = animation->events;
    for (int64_t loop = firstLoop; loop <= lastLoop && loop - firstLoop < 1000; ++loop) {
        const double base = static_cast<double>(loop) * length;
        for (const auto& event : events) {
            if (event.time < entry.animationStart_ || event.time > entry.animationEnd_) continue;
            const double at = base + event.time - entry.animationStart_;
            if (!((at > from || (fromStart && at >= from - 2 * kEps)) && at <= to)) continue;
            if (!Alive()) return false;
            entry.Event.Invoke(entry, event);
            if (!Alive()) return false;
            Event.Invoke(entry, event);
            if (entry.ended_) return Alive();  // a listener replaced or cleared the entry
        }
        const double end = base + length;
        if ((end > from || (fromStart && end >= from - 2 * kEps)) && end <= to && (looping || loop == 0)) {
            if (!Alive()) return false;
            entry.Complete.Invoke(entry);
            if (!Alive()) return false;
            Complete.Invoke(entry);
            if (entry.ended_) return Alive();
        }
    }
    return Alive();
}

void AnimationState::Advance(int32_t track, float dt) {
    TrackEntryPtr entry = current_[track];
    if (!entry) return;
    float step = dt * entry->timeScale_;
    // A delayed first entry waits before it starts.
    if (entry->delay_ > 0.0f && !entry->started_) {
        const float wait = std::min(entry->delay_, step);
        entry->delay_ -= wait;
        step -= wait;
        if (entry->delay_ > 0.0f) return;
    }
    const bool fresh = !entry->started_;
    const double from = entry->trackTime_;
    entry->trackTime_ += step;
    if (fresh) Begin(*entry);
    if (!Alive() || !Dispatch(*entry, from, entry->trackTime_, fresh)) return;
    if (current_[track] != entry) return;  // a callback replaced or cleared the entry
    // The next queued entry takes over once its delay has passed, keeping the overshoot.
    auto& queue = queued_[track];
    if (!queue.empty() && entry->trackTime_ + 1e-6 >= queue.front()->delay_) {
        const float overshoot = std::max(0.0f, static_cast<float>(entry->trackTime_ - queue.front()->delay_));
        TrackEntryPtr next = queue.front();
        queue.erase(queue.begin());
        next->delay_ = 0.0f;
        current_[track] = next;
        Finish(*entry);
        const float rest = entry->timeScale_ > 0.0f ? overshoot / entry->timeScale_ : 0.0f;
        if (Alive() && current_[track] == next) Advance(track, rest);
        return;
    }
    // A finished empty entry, or one past its track end, leaves the track.
    if ((entry->isEmptyAnimation() && entry->IsComplete()) || entry->trackTime_ >= static_cast<double>(entry->trackEnd_)) {
        current_[track] = nullptr;
        Finish(*entry);
    }
}

void AnimationState::Update(float dt) {
    if (!(dt >= 0.0f)) return;
    for (int32_t track = 0; track < kMaxTracks && Alive(); ++track) Advance(track, dt * timeScale_);
}

}  // namespace platform
