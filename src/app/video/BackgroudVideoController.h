#pragma once
// Plays one video from an address behind or in front of a camera's view, with its sound routed
// to an audio source, and reports preparation, start and end through three events. Scenes place
// it on an object and wire its operations and events to their own controls. Its log lines go to
// the platform log directly.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/video/VideoPlayer.h"

namespace platform {
class AudioSource;
class Camera;
}  // namespace platform

class BackgroudVideoController : public platform::Component {
public:
    bool StartAfterPreparation = true;
    platform::Event<> OnPrepared;
    platform::Event<> OnStartedPlaying;
    platform::Event<> OnFinishedPlaying;

    // The given camera, else the main camera; drawn on its far plane or its near plane.
    void SetCameraRenderMode(platform::Camera* camera, bool isCameraFarPlane);
    void PrepareForUrl(const std::string& url);
    void Play();
    void Pause();
    void Stop();
    void SetPlaybackSpeed(float speed);
    // position in [0, 1] of the length in whole seconds.
    void Seek(float position);
    // Whole seconds.
    uint64_t Duration() const;
    uint64_t Time() const;
    // The play time over the length in whole seconds; 0 while that length is 0.
    float NormalizedTime() const;
    bool IsPrepared() const;
    bool IsPlaying() const;
    float Volume() const;
    void SetVolume(float volume);
    // Nine lines of rich text; empty without a video player.
    std::string GetVideoInfos() const;

    platform::VideoPlayer* Player() const { return videoPlayer.Get(); }
    platform::AudioSource* Audio() const { return audioSource.Get(); }

    void ReadFields(const nlohmann::json& fields) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPrepareCompleted();
    void OnStarted();
    void OnEndReached();
    void OnError(const std::string& message);
    void SetUpSound();

    platform::ObjectRef<platform::VideoPlayer> videoPlayer;
    platform::ObjectRef<platform::AudioSource> audioSource;
    uint64_t listeners_[4] = {0, 0, 0, 0};
};
