/*
 * Plays a clip and its overlays through the back end while keeping its own account of time. Play
 * calls start voices and set the state flags; advance, called by the audio system, then counts
 * down delays and overlays, moves the play position and decides when the clip ends or wraps. The
 * back end is reached through system_, so without an engine the source makes no sound.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace platform {

namespace {

// Frame times summed in floats drift by a few ulps; a start or end within a microsecond is due.
constexpr float kClockSlack = 1e-6f;

}  // namespace

void AudioSource::Awake() {
    if (Engine* engine = Engine::Current()) {
        system_ = &AudioSystem::Of(*engine);
        system_->add(this);
    }
}

void AudioSource::OnDestroy() {
    // Must run while system_ is still set, since the voices are stopped through it.
    stopVoices();
    if (system_) system_->remove(this);
    system_ = nullptr;
}

AudioBackend* AudioSource::backend() const { return system_ ? &system_->backend() : nullptr; }

void AudioSource::setClip(std::shared_ptr<SoundClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* out = backend();
    if (!out) return;
    if (voice_) out->setVolume(voice_, heardVolume());
    for (const Overlay& overlay : overlays_) out->setVolume(overlay.voice, heardVolume(overlay.volumeScale));
}

void AudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    // Sends the new heard volume to the clip's voice and the overlays. volume_ itself is unchanged
    // by muting, so unmuting brings the old level back.
    setVolume(volume_);
}

void AudioSource::PlayDelayed(float delay) {
    if (!clip_) return;
    Stop();
    time_ = 0.0f;
    if (delay > 0.0f) {
        scheduled_ = true;
        delay_ = delay;
    } else {
        startVoice();
    }
}

void AudioSource::startVoice() {
    scheduled_ = false;
    playing_ = true;
    time_ = 0.0f;
    if (AudioBackend* out = backend()) voice_ = out->play(*clip_, heardVolume(), loop_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volumeScale) {
    if (!clip) return;
    AudioBackend* out = backend();
    const AudioBackend::VoiceId voice = out ? out->play(*clip, heardVolume(volumeScale), false) : 0;
    overlays_.push_back({voice, clip->length(), volumeScale});
}

void AudioSource::Stop() {
    stopVoices();
    scheduled_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::stopVoices() {
    AudioBackend* out = backend();
    if (out && voice_) out->stop(voice_);
    voice_ = 0;
    if (out)
        for (const Overlay& overlay : overlays_) out->stop(overlay.voice);
    overlays_.clear();
}

void AudioSource::Pause() {
    if (!isPlaying()) return;
    paused_ = true;
    if (AudioBackend* out = backend(); out && voice_) out->pause(voice_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (AudioBackend* out = backend(); out && voice_) out->resume(voice_);
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || scheduled_ || !overlays_.empty()); }

void AudioSource::advance(float seconds) {
    // Overlays run down before the pause test, so one-shots play out while the source is paused.
    std::erase_if(overlays_, [seconds](Overlay& overlay) { return (overlay.remaining -= seconds) <= 0.0f; });
    if (paused_) return;
    if (scheduled_) {
        delay_ -= seconds;
        if (delay_ > kClockSlack) return;
        // The part of the frame after the due moment counts as played: a delay of 0.05 in a frame
        // of 0.08 starts the clip at 0.03.
        const float late = delay_ < 0.0f ? -delay_ : 0.0f;
        startVoice();
        seconds = late;
    }
    if (!playing_ || !clip_) return;
    time_ += seconds;
    const float length = clip_->length();
    if (time_ < length - kClockSlack) return;
    // Keeps the overshoot: with a length of 2, position 2.5 becomes 0.5. A looping clip of zero
    // length ends instead, as fmod can't divide by zero.
    if (loop_ && length > 0.0f) {
        time_ = std::fmod(time_, length);
        return;
    }
    // The end: the voice ran out by itself; the clip stays on the source.
    playing_ = false;
    // Forgetting the voice keeps later volume, pause and stop calls from addressing one that has
    // ended.
    voice_ = 0;
    time_ = 0.0f;
}

}  // namespace platform
