#pragma once
// A component that plays one clip at a time, plus one-shot overlays: volume, mute, loop, delayed
// start, pause, and the play position on the engine's clock. A clip that ends keeps its place on
// the source (clip() stays set); isPlaying() is then false.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    const std::shared_ptr<SoundClip>& clip() const { return clip_; }
    // Changing the clip stops what plays.
    void setClip(std::shared_ptr<SoundClip> clip);

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to [0, 1]
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Kept as a setting: sources never start by themselves here.
    bool playOnAwake = false;

    void Play() { PlayDelayed(0.0f); }
    // Starts the clip from its beginning after delay seconds (at once for 0 or less).
    void PlayDelayed(float delay);
    // An overlay of clip at volume times the source's volume, beside what the source plays.
    void PlayOneShot(const std::shared_ptr<SoundClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Playing or waiting for its delayed start; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return time_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Overlay {
        AudioBackend::VoiceId voice;
        float remaining;
        float volumeScale;
    };

    void advance(float seconds);
    void startVoice();
    void stopVoices();
    float heardVolume(float scale = 1.0f) const { return mute_ ? 0.0f : volume_ * scale; }
    AudioBackend* backend() const;

    AudioSystem* system_ = nullptr;
    std::shared_ptr<SoundClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool scheduled_ = false;  // waiting for the delayed start
    bool playing_ = false;
    bool paused_ = false;
    float delay_ = 0.0f;
    float time_ = 0.0f;
    AudioBackend::VoiceId voice_ = 0;
    std::vector<Overlay> overlays_;
};

}  // namespace platform
