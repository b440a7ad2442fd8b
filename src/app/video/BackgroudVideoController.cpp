/*
 * Drives a video player and an audio source that sit on the component's own object. Awake finds or
 * adds the pair, OnEnable subscribes to the player's events, and PrepareForUrl starts a
 * preparation whose end comes back through OnPrepareCompleted, which routes the sound and may go
 * straight on to Play. Without a player, the operations that need one do nothing, and the queries
 * return zero, false or an empty text. Positions and volumes are read from the player or source on
 * demand, so no copy of them is kept here.
 */
#include "app/video/BackgroudVideoController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/root/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/RenderSystem.h"

namespace {

using Mode = platform::VideoPlayer::VideoRenderMode;

void VideoLog(const std::string& line) { Log::Platform(Log::Channel::Plain, line); }

}  // namespace

void BackgroudVideoController::ReadFields(const nlohmann::json& fields) {
    platform::Component::ReadFields(fields);
    // A missing or non-boolean entry leaves the current value in place; the type check also keeps
    // get<bool> from throwing.
    if (const auto start = fields.find("StartAfterPreparation"); start != fields.end() && start->is_boolean())
        StartAfterPreparation = start->get<bool>();
}

void BackgroudVideoController::Awake() {
    platform::GameObject* object = gameObject();
    // Components already on the object are reused, and only the two settings below are forced on
    // the player. OnEnable reads the reference stored here, so this has to run before it.
    auto* player = object->GetComponent<platform::VideoPlayer>();
    if (!player) player = object->AddComponent<platform::VideoPlayer>();
    auto* source = object->GetComponent<platform::AudioSource>();
    if (!source) source = object->AddComponent<platform::AudioSource>();
    player->playOnAwake = false;
    player->setLooping(false);
    videoPlayer = player;
    audioSource = source;
}

void BackgroudVideoController::OnEnable() {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    // The handlers capture an object reference instead of a bare this, so an event that arrives
    // after the component is destroyed is ignored. Each handle has a fixed slot, and OnDisable has
    // to remove it from the same event with the same slot.
    platform::ObjectRef<BackgroudVideoController> self(this);
    listeners_[0] = player->prepareCompleted.Add([self] { if (self) self->OnPrepareCompleted(); });
    listeners_[1] = player->started.Add([self] { if (self) self->OnStarted(); });
    listeners_[2] = player->loopPointReached.Add([self] { if (self) self->OnEndReached(); });
    listeners_[3] = player->errorReceived.Add([self](const std::string& message) { if (self) self->OnError(message); });
}

void BackgroudVideoController::OnDisable() {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    player->prepareCompleted.Remove(listeners_[0]);
    player->started.Remove(listeners_[1]);
    player->loopPointReached.Remove(listeners_[2]);
    player->errorReceived.Remove(listeners_[3]);
}

void BackgroudVideoController::OnPrepareCompleted() {
    VideoLog("[video] on prepare complete.");
    // OnPrepared handlers run before the sound is routed, so for a video with an audio track
    // SetUpSound overwrites an output mode they chose. Routing comes before Play so that playback
    // starts with its output in place.
    OnPrepared.Invoke();
    SetUpSound();
    if (StartAfterPreparation) Play();
}

void BackgroudVideoController::OnStarted() {
    VideoLog("[video] started.");
    OnStartedPlaying.Invoke();
}

void BackgroudVideoController::OnEndReached() {
    const platform::VideoPlayer* player = Player();
    VideoLog("[video] end. " + std::to_string(player->frame()) + "/" + std::to_string(player->frameCount()));
    OnFinishedPlaying.Invoke();
}

void BackgroudVideoController::OnError(const std::string& message) {
    const platform::VideoPlayer* player = Player();
    Log::Platform(Log::Channel::Error,
                  fmt::format("[video] error: {0} .info:{1}/{2}", message, player->frame(), player->frameCount()));
}

void BackgroudVideoController::SetUpSound() {
    platform::VideoPlayer* player = Player();
    // The track count is read once preparation has completed; a silent video keeps its audio
    // settings untouched.
    if (player->audioTrackCount() == 0) return;
    platform::AudioSource* source = Audio();
    // Direct output is chosen just when there is no audio source and the player supports it.
    // Volume and SetVolume follow the same preference, source first, so they act on the output
    // chosen here.
    if (!source && player->canSetDirectAudioVolume()) {
        player->audioOutputMode = platform::VideoPlayer::VideoAudioOutputMode::Direct;
    } else {
        player->audioOutputMode = platform::VideoPlayer::VideoAudioOutputMode::AudioSource;
        player->SetTargetAudioSource(0, source);
    }
    player->controlledAudioTrackCount = 1;
    player->EnableAudioTrack(0, true);
}

void BackgroudVideoController::SetCameraRenderMode(platform::Camera* camera, bool isCameraFarPlane) {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    // A null camera falls back to the render system's main camera; if no engine or render system
    // is found, null is passed on to the player.
    if (!camera)
        if (platform::Engine* engine = platform::Engine::Current())
            if (platform::RenderSystem* render = platform::RenderSystem::Of(*engine)) camera = render->mainCamera();
    player->setTargetCamera(camera);
    player->renderMode = isCameraFarPlane ? Mode::CameraFarPlane : Mode::CameraNearPlane;
}

void BackgroudVideoController::PrepareForUrl(const std::string& url) {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    // The url must be set before Prepare. Readiness is reported through OnPrepareCompleted, not by
    // this call returning.
    player->setUrl(url);
    player->Prepare();
}

void BackgroudVideoController::Play() {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    // An unprepared player is only told to prepare. Playback then follows from OnPrepareCompleted
    // if StartAfterPreparation is set; otherwise the caller has to call Play again after
    // OnPrepared.
    if (!player->isPrepared()) {
        player->Prepare();
        return;
    }
    player->Play();
    VideoLog("[video] play. url: " + player->url());
}

void BackgroudVideoController::Pause() {
    if (platform::VideoPlayer* player = Player()) player->Pause();
    VideoLog("[video] pause.");
}

void BackgroudVideoController::Stop() {
    platform::VideoPlayer* player = Player();
    // A player that is neither playing nor paused is left as it is, and nothing is logged.
    if (!player || !(player->isPlaying() || player->isPaused())) return;
    player->Stop();
    VideoLog("[video] stop.");
}

void BackgroudVideoController::SetPlaybackSpeed(float speed) {
    if (platform::VideoPlayer* player = Player()) player->setPlaybackSpeed(speed);
}

void BackgroudVideoController::Seek(float position) {
    platform::VideoPlayer* player = Player();
    if (!player) return;
    // NaN is turned into 0 first because std::clamp would let it through: its comparisons with NaN
    // are all false.
    const float clamped = std::clamp(std::isnan(position) ? 0.0f : position, 0.0f, 1.0f);
    // The target is a share of the whole-second length: for a 12.7 s video Duration() is 12, so
    // 0.5 seeks to 6.0 s and 1 to 12.0 s. A video under one second always seeks to 0.
    player->setTime(static_cast<double>(clamped) * static_cast<double>(Duration()));
}

uint64_t BackgroudVideoController::Duration() const {
    const platform::VideoPlayer* player = Player();
    // Negative lengths become 0 before the cast, since converting a negative double to an unsigned
    // type is undefined. The fraction is cut off, not rounded.
    return player ? static_cast<uint64_t>(std::max(0.0, player->length())) : 0;
}

uint64_t BackgroudVideoController::Time() const {
    const platform::VideoPlayer* player = Player();
    return player ? static_cast<uint64_t>(std::max(0.0, player->time())) : 0;
}

float BackgroudVideoController::NormalizedTime() const {
    const platform::VideoPlayer* player = Player();
    const uint64_t duration = Duration();
    if (!player || duration == 0) return 0.0f;
    // The time keeps its fraction while the length does not, so the result can pass 1 near the
    // end: 12.6 s of a 12.7 s video gives 12.6 / 12 = 1.05.
    return static_cast<float>(player->time() / static_cast<double>(duration));
}

bool BackgroudVideoController::IsPrepared() const {
    const platform::VideoPlayer* player = Player();
    return player && player->isPrepared();
}

bool BackgroudVideoController::IsPlaying() const {
    const platform::VideoPlayer* player = Player();
    return player && player->isPlaying();
}

float BackgroudVideoController::Volume() const {
    if (const platform::AudioSource* source = Audio()) return source->volume();
    const platform::VideoPlayer* player = Player();
    return player ? player->GetDirectAudioVolume(0) : 0.0f;
}

void BackgroudVideoController::SetVolume(float volume) {
    if (platform::AudioSource* source = Audio()) {
        source->setVolume(volume);
        return;
    }
    if (platform::VideoPlayer* player = Player()) player->SetDirectAudioVolume(0, volume);
}

std::string BackgroudVideoController::GetVideoInfos() const {
    const platform::VideoPlayer* player = Player();
    if (!player) return "";
    // The whole seconds are split into hours, minutes and seconds: 3725 gives 3725 / 3600 = 1, 62
    // % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05.
    const auto length = static_cast<uint64_t>(std::max(0.0, player->length()));
    return fmt::format("<b>video</b>:\n<b>url</b>: {}\n<b>width</b>: {}\n<b>height</b>: {}\n"
                       "<b>length</b>: {:02}:{:02}:{:02}\n<b>speed</b>: {}\n<b>loop</b>: {}\n"
                       "<b>playtime</b>: {:.1f}\n<b>frame</b>: {}/{}\n",
                       player->url(), player->width(), player->height(), length / 3600, length / 60 % 60, length % 60,
                       player->playbackSpeed(), player->isLooping() ? "true" : "false", player->time(), player->frame(),
                       player->frameCount());
}
