/*
 * Runs playback as a set of flags that Prepare, Play, Pause, Stop and setTime change and that
 * Update acts on once a frame. FinishPreparing checks the address, opens the decoder and hands it
 * to a worker, which from then on supplies pictures to ShowFrame and the sound to UpdateSound. The
 * play time leads: both the picture index and the sample the sound starts at are computed from it,
 * and a seek or a loop stops the sound so that it starts again at the new time. Submit only draws
 * the sprite whose texture ShowFrame has filled.
 */
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <cmath>
#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/WavFormat.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/components/Camera.h"
#include "platform/storage/Paths.h"
#include "platform/video/VideoDecodeWorker.h"
#include "platform/video/ffmpeg/FfmpegVideoDecoder.h"

namespace platform {

namespace {

// Audio tracks a player keeps settings for; higher track numbers are ignored.
constexpr uint16_t kMaxTracks = 64;
// Further ahead than this the worker is sent to the picture rather than decoding its way there.
constexpr int64_t kFarAhead = 8;

// Compares path text only, so the caller passes a file already made canonical; the folder is made
// so here. With the folder /game/res, /game/res/a.mp4 becomes "a.mp4" and passes, while
// /game/data/a.mp4 becomes "../data/a.mp4" and fails.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    const auto relative = file.lexically_relative(std::filesystem::weakly_canonical(folder));
    return !relative.empty() && *relative.begin() != "..";
}

// The file an address names: a relative path under the engine's resource folder; an absolute one
// only inside the resource folder or the data folder. Other protocols are left to the decoder,
// which refuses them.
std::optional<std::string> SourceOf(const std::string& url) {
    constexpr std::string_view filePrefix = "file://";
    std::string path = url.compare(0, filePrefix.size(), filePrefix) == 0 ? url.substr(filePrefix.size()) : url;
    // An empty address goes through unchanged too: joined to the resource folder it would name the
    // folder itself.
    if (path.empty() || path.find("://") != std::string::npos) return url;
    const Engine* engine = Engine::Current();
    const std::filesystem::path resources = engine ? engine->options().resourceRoot : std::filesystem::path();
    std::filesystem::path file(path);
    if (file.is_relative()) file = resources / file;
    // Resolves links and ".." before the folder check, so a path is judged by where it ends up.
    // The weak form accepts a file that does not exist, which leaves that error to the decoder's
    // open.
    file = std::filesystem::weakly_canonical(file);
    if (Inside(file, resources) || (Paths::hasCurrent() && Inside(file, Paths::current().dataDir()))) return file.string();
    return std::nullopt;
}

// A static inside the function exists from its first use, whatever the order in which other static
// objects start. An empty factory means FFmpeg.
VideoPlayer::DecoderFactory& Factory() {
    static VideoPlayer::DecoderFactory factory;
    return factory;
}

}  // namespace

void VideoPlayer::SetDecoderFactory(DecoderFactory factory) { Factory() = std::move(factory); }

void VideoPlayer::RegisterComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    if (!registry.Contains("VideoPlayer")) registry.Register<VideoPlayer>("VideoPlayer");
}

VideoPlayer::VideoPlayer()
    : decoder_(Factory() ? Factory()() : std::make_unique<FfmpegVideoDecoder>()) {}

// Defined here because deleting the worker needs its full type, which the header only declares.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setUrl(std::string url) {
    if (url == url_) return;
    Stop();
    url_ = std::move(url);
}

// Only raises a flag; the opening happens in the next Update, so handlers added right after this
// call still hear its events.
void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    if (playing_) return;
    // After a seek soundStarted_ is false, so the old clip stays stopped and UpdateSound makes one
    // from the new time.
    if (paused_ && soundStarted_)
        if (AudioSource* source = soundPlayedOn_.Get()) source->UnPause();
    if (frame_ >= 0 && static_cast<uint64_t>(frame_) + 1 >= info_.frameCount && time_ >= info_.length) time_ = 0.0;
    playing_ = true;
    paused_ = false;
    // Makes the next Update raise started without advancing the clock, so playback begins exactly
    // at time_.
    startPending_ = true;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    if (AudioSource* source = soundStarted_ ? soundPlayedOn_.Get() : nullptr) source->Pause();
}

// The worker goes before the decoder is closed, because its thread uses the decoder until it is
// destroyed. The texture, info_ and the track settings stay.
void VideoPlayer::Stop() {
    StopSound();
    sound_.reset();
    worker_.reset();
    if (decoder_) decoder_->close();
    preparing_ = prepared_ = playing_ = paused_ = playWhenPrepared_ = startPending_ = false;
    time_ = 0.0;
    frame_ = -1;
}

// Before the first preparation the length is 0, so any time becomes 0. The new picture appears at
// the next Update, also while paused; the sound restarts only while playing.
void VideoPlayer::setTime(double seconds) {
    time_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, info_.length) : 0.0;
    frameDirty_ = true;
    StopSound();
}

Camera* VideoPlayer::targetCamera() const { return targetCamera_.Get(); }

void VideoPlayer::setTargetCamera(Camera* camera) { targetCamera_ = camera; }

// Grows the list as needed: index 3 on an empty list makes four entries with default settings. The
// reference holds only until the list grows again. The getters don't grow it and answer the same
// defaults for a missing entry.
VideoPlayer::Track& VideoPlayer::track(uint16_t index) {
    index = std::min<uint16_t>(index, kMaxTracks - 1);
    if (tracks_.size() <= index) tracks_.resize(index + 1u);
    return tracks_[index];
}

void VideoPlayer::EnableAudioTrack(uint16_t index, bool enabled) { track(index).enabled = enabled; }

bool VideoPlayer::IsAudioTrackEnabled(uint16_t index) const { return index >= tracks_.size() || tracks_[index].enabled; }

void VideoPlayer::SetTargetAudioSource(uint16_t index, AudioSource* source) { track(index).target = source; }

AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t index) const {
    return index < tracks_.size() ? tracks_[index].target.Get() : nullptr;
}

void VideoPlayer::SetDirectAudioVolume(uint16_t index, float volume) { track(index).directVolume = std::clamp(volume, 0.0f, 1.0f); }

float VideoPlayer::GetDirectAudioVolume(uint16_t index) const {
    return index < tracks_.size() ? tracks_[index].directVolume : 1.0f;
}

// Clears the flags before the event, so a handler sees playback stopped. prepared_ stays, so after
// a decoding failure the last picture is still drawn.
void VideoPlayer::Fail(const std::string& message) {
    preparing_ = playing_ = playWhenPrepared_ = startPending_ = false;
    errorReceived.Invoke(message);
}

void VideoPlayer::FinishPreparing() {
    preparing_ = false;
    const auto source = SourceOf(url_);
    if (!source) {
        Fail("refused a video outside the game's folders: " + url_);
        return;
    }
    std::string error;
    const auto info = decoder_ ? decoder_->open(*source, error) : std::nullopt;
    if (!info) {
        Fail(error.empty() ? "no video decoder" : error);
        return;
    }
    info_ = *info;
    texture_ = std::make_shared<Texture>("video:" + url_, info_.width, info_.height);
    sprite_ = Sprite::wholeTexture(texture_->name(), texture_);
    // The decoder must be open by now: from here on the worker's thread uses it.
    worker_ = std::make_unique<VideoDecodeWorker>(*decoder_, info_, kMaxSoundBytes);
    prepared_ = true;
    time_ = 0.0;
    frame_ = -1;
    // Puts the first picture into the texture before the prepareCompleted handlers run.
    ShowFrame();
    prepareCompleted.Invoke();
    // A handler may have called Stop, which clears both flags; playback must not start then.
    if (playWhenPrepared_ && prepared_) {
        playWhenPrepared_ = false;
        Play();
    }
}

void VideoPlayer::ShowFrame() {
    frameDirty_ = false;
    if (!worker_) return;
    const int64_t last = info_.frameCount > 0 ? static_cast<int64_t>(info_.frameCount) - 1 : 0;
    // The small addition keeps a product such as 29.9999999 from falling to picture 29 when 30 is
    // due.
    const double position = std::floor(time_ * info_.frameRate + 1e-6);
    const auto wanted = static_cast<int64_t>(std::clamp(position, 0.0, static_cast<double>(last)));
    // From picture 10, picture 18 is reached by decoding on, while 19 or 9 needs a seek. No seek
    // is needed at frame_ -1, as a new worker starts at the first picture.
    if (frame_ >= 0 && (wanted < frame_ || wanted > frame_ + kFarAhead)) worker_->SeekTo(wanted);
    if (const auto shown = worker_->ShowUpTo(wanted, *texture_)) {
        texture_->markChanged();
        frame_ = *shown;
    }
    if (const auto error = worker_->TakeError()) Fail(*error);
}

AudioSource* VideoPlayer::SoundTarget() {
    if (audioOutputMode == VideoAudioOutputMode::None || !IsAudioTrackEnabled(0)) return nullptr;
    if (audioOutputMode == VideoAudioOutputMode::AudioSource) return GetTargetAudioSource(0);
    AudioSource* own = directSource_.Get();
    if (!own && gameObject()) directSource_ = own = gameObject()->AddComponent<AudioSource>();
    if (own) own->setVolume(GetDirectAudioVolume(0));
    return own;
}

// Touches the source only if this player started it, since a target source can belong to other
// code.
void VideoPlayer::StopSound() {
    if (AudioSource* source = soundStarted_ ? soundPlayedOn_.Get() : nullptr) source->Stop();
    soundStarted_ = false;
}

void VideoPlayer::UpdateSound() {
    if (worker_)
        if (auto sound = worker_->TakeSound()) sound_ = std::move(sound);
    if (!playing_ || soundStarted_ || !sound_ || sound_->channels <= 0) return;
    AudioSource* source = SoundTarget();
    Engine* engine = Engine::Current();
    if (!source || !engine) return;
    // From the play time on: the sample of that time, at the start of its frame of channels.
    const auto channels = static_cast<std::size_t>(sound_->channels);
    // Rounds to a whole frame before multiplying, so the clip starts on the first channel: 1.5 s
    // at 44100 Hz in stereo gives 66150 * 2 = 132300.
    const auto from = static_cast<std::size_t>(std::max(0.0, std::floor(time_ * sound_->frequency))) * channels;
    auto clip = AudioSystem::Of(*engine).decode("video:" + url_, WavFormat::Write(sound_->samples, sound_->frequency, sound_->channels, from));
    if (!clip) return;
    source->setClip(std::move(clip));
    source->setLoop(false);
    source->Play();
    soundPlayedOn_ = source;
    soundStarted_ = true;
}

void VideoPlayer::Update() {
    if (preparing_) {
        FinishPreparing();
        return;
    }
    if (!prepared_) return;
    if (playing_) {
        if (startPending_) {
            startPending_ = false;
            started.Invoke();
        } else if (Engine* engine = Engine::Current()) {
            time_ += static_cast<double>(engine->time().unscaledDeltaTime()) * speed_;
            frameDirty_ = true;
        }
        if (time_ >= info_.length) {
            if (loop_ && info_.length > 0.0) {
                // Keeps the overshoot: 10.02 s in a 10 s video continues at 0.02 s. The length
                // test above keeps a zero length out of fmod.
                time_ = std::fmod(time_, info_.length);
                StopSound();
            } else {
                time_ = info_.length;
                playing_ = false;
            }
            ShowFrame();
            // Raised last, after the state is settled, because a handler may stop or seek the
            // player. It comes on each loop as well as at the final end.
            loopPointReached.Invoke();
            return;
        }
    }
    if (frameDirty_) ShowFrame();
    UpdateSound();
}

void VideoPlayer::Submit(Renderer& renderer, const DrawSorting& sorting) {
    const Camera* camera = targetCamera();
    if (!prepared_ || !sprite_ || !camera || renderMode == VideoRenderMode::RenderTexture) return;
    const Rect view = camera->view().worldRect();
    const Vector2 size = sprite_->worldSize();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    SpriteDraw draw;
    draw.sprite = sprite_;
    draw.position = Vector3{view.x + view.width / 2.0f, view.y + view.height / 2.0f, 0.0f};
    // Stretches each axis on its own to fill the view: a view 16 wide over a sprite 8 wide gives
    // 2. The size check above prevents a division by zero.
    draw.scale = Vector2{view.width / size.x, view.height / size.y};
    draw.color = color();
    draw.sorting = sorting;
    // The far plane is behind every other draw of the camera, the near plane in front.
    const bool far = renderMode == VideoRenderMode::CameraFarPlane;
    draw.sorting.sortingLayer = far ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    draw.sorting.orderInLayer = far ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    draw.sorting.group.reset();
    renderer.draw(draw);
}

}  // namespace platform
