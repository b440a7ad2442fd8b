/*
 * Drives one audio source and keeps track of the clip, pause state and sound id that go with it.
 * Play turns the clip into a sound through SoundOf, which caches it on the clip for other players
 * to share. Stop, Pause and Resume act only while a clip is held and counts as playing.
 */
#include "app/audio/AudioPlayer.h"

#include <algorithm>

#include "app/root/Log.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

// The cached sound is reused only if it still has backend data and was made in the requested mode.
// A clip streamed as music and then played as an effect is therefore decoded anew, and the new
// sound replaces the cached one.
std::shared_ptr<platform::SoundClip> AudioPlayer::SoundOf(AudioClip& clip, bool streamed) {
    if (!clip.sound || !clip.sound->backendData() || clip.sound->streamed() != streamed) {
        platform::Engine* engine = platform::Engine::Current();
        if (!engine) return nullptr;
        platform::AudioSystem& audio = platform::AudioSystem::Of(*engine);
        clip.sound = streamed ? audio.stream(clip.name(), clip.bytes()) : audio.decode(clip.name(), clip.bytes());
        if (!clip.sound) Log::LogWarning("[audio] cannot decode clip: " + clip.name());
    }
    return clip.sound;
}

float AudioPlayer::LengthOf(AudioClip& clip) {
    const auto sound = SoundOf(clip);
    return sound ? sound->length() : 0.0f;
}

bool AudioPlayer::IsPlaying() const {
    const platform::AudioSource* s = Source();
    if (!s) return false;
    return isPause || s->isPlaying();
}

void AudioPlayer::Play(const std::shared_ptr<AudioClip>& clip, float delay, float volume, bool loop) {
    // Clears the tag of the previous sound; a caller that wants an id sets it after Play.
    soundId = -1;
    clip_ = clip;
    isPause = false;
    platform::AudioSource* s = Source();
    if (!s) return;
    s->setClip(clip ? SoundOf(*clip, streamsClips) : nullptr);
    s->setVolume(volume);
    s->setLoop(loop);
    s->PlayDelayed(delay);
}

// The clip is not stored, so it alone does not make Stop, Pause or Resume act.
void AudioPlayer::PlayOnShot(const std::shared_ptr<AudioClip>& clip, float volume) {
    soundId = -1;
    platform::AudioSource* s = Source();
    if (!s || !clip) return;
    s->setVolume(volume);
    s->PlayOneShot(SoundOf(*clip));
}

void AudioPlayer::Stop() {
    // A player that has finished returns here and keeps its clip; ClearClip is what drops it then.
    if (!HasClip() || !IsPlaying()) return;
    if (platform::AudioSource* s = Source()) {
        s->Stop();
        s->setClip(nullptr);
    }
    clip_.reset();
    isPause = false;
}

void AudioPlayer::Pause() {
    if (!HasClip() || !IsPlaying()) return;
    if (platform::AudioSource* s = Source()) s->Pause();
    isPause = true;
}

void AudioPlayer::Resume() {
    // This check passes for a paused player because IsPlaying is true while isPause is set.
    if (!HasClip() || !IsPlaying()) return;
    if (platform::AudioSource* s = Source()) s->UnPause();
    isPause = false;
}

float AudioPlayer::Volume() const {
    const platform::AudioSource* s = Source();
    return s ? s->volume() : 0.0f;
}

void AudioPlayer::SetVolume(float volume) {
    if (platform::AudioSource* s = Source()) s->setVolume(std::clamp(volume, 0.0f, 1.0f));
}

bool AudioPlayer::Mute() const {
    const platform::AudioSource* s = Source();
    return s ? s->mute() : true;
}

void AudioPlayer::SetMute(bool mute) {
    if (platform::AudioSource* s = Source()) s->setMute(mute);
}

void AudioPlayer::ClearClip() {
    if (platform::AudioSource* s = Source()) s->setClip(nullptr);
    clip_.reset();
    isPause = false;
}

float AudioPlayer::PlaybackPosition() const {
    const platform::AudioSource* s = Source();
    return s ? s->time() : 0.0f;
}
