#pragma once
// A component that plays one video from an address into a texture of its own (the render
// texture), drawn over the whole view of its target camera on the camera's far or near plane.
// The address is a file of the game's resource folder (a relative path, or "file://" and an
// absolute one) or of its data folder; anything outside them is refused with an error event.
// Preparation opens the source on the next frame; pictures and sound are then decoded on a
// thread of its own (VideoDecodeWorker) and each frame shows the newest picture due. Events
// (prepared, started, end reached, error) arrive on the main thread during the frame's update.
// The play time runs on the engine's unscaled clock, times the playback speed. The sound of
// audio track 0 (cut at kMaxSoundBytes of samples) plays from the play time on: through the
// track's target audio source, or in the direct mode through a source of the player's own, at
// the track's direct volume; a seek or a loop starts it again from the new time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/render/components/RendererComponent.h"
#include "platform/video/VideoDecoder.h"

namespace platform {

class AudioSource;
class Camera;
class Sprite;
class Texture;

class VideoDecodeWorker;

class VideoPlayer : public RendererComponent {
public:
    // Six minutes of 16-bit stereo at 44.1 kHz.
    static constexpr uint64_t kMaxSoundBytes = 64ull << 20;

    enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture };
    enum class VideoAudioOutputMode { None, AudioSource, Direct };
    // Makes the decoder of every new player; FFmpeg unless replaced.
    using DecoderFactory = std::function<std::unique_ptr<VideoDecoder>()>;

    static void SetDecoderFactory(DecoderFactory factory);
    static void RegisterComponentTypes();

    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& url() const { return url_; }
    void setUrl(std::string url);

    void Prepare();
    // Plays when prepared; otherwise prepares and plays once prepared.
    void Play();
    void Pause();
    // Ends playback and releases the source: time 0, no longer prepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && paused_; }
    bool isLooping() const { return loop_; }
    void setLooping(bool loop) { loop_ = loop; }
    bool playOnAwake = false;
    float playbackSpeed() const { return speed_; }
    void setPlaybackSpeed(float speed) { speed_ = speed > 0.0f && speed < 1e6f ? speed : 0.0f; }

    // Seconds; setting seeks (clamped to the length).
    double time() const { return time_; }
    void setTime(double seconds);
    int64_t frame() const { return frame_; }
    uint64_t frameCount() const { return info_.frameCount; }
    double length() const { return info_.length; }
    int32_t width() const { return info_.width; }
    int32_t height() const { return info_.height; }
    double frameRate() const { return info_.frameRate; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    Camera* targetCamera() const;
    void setTargetCamera(Camera* camera);

    uint16_t audioTrackCount() const { return info_.audioTrackCount; }
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    uint16_t controlledAudioTrackCount = 0;
    bool canSetDirectAudioVolume() const { return true; }
    void EnableAudioTrack(uint16_t track, bool enabled);
    bool IsAudioTrackEnabled(uint16_t track) const;
    void SetTargetAudioSource(uint16_t track, AudioSource* source);
    AudioSource* GetTargetAudioSource(uint16_t track) const;
    void SetDirectAudioVolume(uint16_t track, float volume);
    float GetDirectAudioVolume(uint16_t track) const;

    Event<> prepareCompleted;
    Event<> started;
    Event<> loopPointReached;
    Event<const std::string&> errorReceived;

    void Submit(Renderer& renderer, const DrawSorting& sorting) override;

protected:
    void Update() override;

private:
    struct Track {
        bool enabled = true;
        float directVolume = 1.0f;
        ObjectRef<AudioSource> target;
    };
    Track& track(uint16_t index);
    void FinishPreparing();
    void Fail(const std::string& message);
    void ShowFrame();
    // Where the sound goes now, or null for nowhere.
    AudioSource* SoundTarget();
    void UpdateSound();
    void StopSound();

    std::unique_ptr<VideoDecoder> decoder_;
    // Declared after the decoder it uses, so it stops first.
    std::unique_ptr<VideoDecodeWorker> worker_;
    std::optional<VideoSound> sound_;
    bool soundStarted_ = false;
    ObjectRef<AudioSource> soundPlayedOn_;
    ObjectRef<AudioSource> directSource_;
    std::string url_;
    VideoInfo info_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
    ObjectRef<Camera> targetCamera_;
    std::vector<Track> tracks_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool playWhenPrepared_ = false;
    bool startPending_ = false;
    bool frameDirty_ = false;
    bool loop_ = false;
    float speed_ = 1.0f;
    double time_ = 0.0;
    int64_t frame_ = -1;
};

}  // namespace platform
