#pragma once
// One player of the audio manager: a component on its own child object, beside the audio
// source it drives, with the clip it holds and the sound id it was tagged with (-1: none).
// A player that finished keeps its clip until it plays another or the clip is cleared.

#include <cstdint>
#include <memory>

#include "app/resources/AssetObjects.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class AudioPlayer : public platform::Component {
public:
    // False without a source; true while paused; else whether the source plays.
    bool IsPlaying() const;
    void Play(const std::shared_ptr<AudioClip>& clip, float delay, float volume, bool loop);
    void PlayOnShot(const std::shared_ptr<AudioClip>& clip, float volume);
    void Stop();
    void Pause();
    void Resume();

    float Volume() const;
    void SetVolume(float volume);  // clamped to [0, 1]
    bool Mute() const;
    void SetMute(bool mute);
    bool HasClip() const { return clip_ != nullptr; }
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Drops the clip without stopping (the manager stops first where it must).
    void ClearClip();
    float PlaybackPosition() const;
    int32_t SoundId() const { return soundId; }
    void SetSoundId(int32_t id) { soundId = id; }
    platform::AudioSource* Source() const { return source.Get(); }
    void SetSource(platform::AudioSource* audioSource) { source = audioSource; }
    // The music player streams its clips instead of decoding them whole.
    bool streamsClips = false;

    // The clip's sound, made on first use: decoded whole, or streamed (music: decoded while it
    // plays); null when it cannot be read.
    static std::shared_ptr<platform::SoundClip> SoundOf(AudioClip& clip, bool streamed = false);
    // The clip's length in seconds; 0 when it cannot be decoded.
    static float LengthOf(AudioClip& clip);

private:
    platform::ObjectRef<platform::AudioSource> source;
    std::shared_ptr<AudioClip> clip_;
    bool isPause = false;
    int32_t soundId = -1;
};
