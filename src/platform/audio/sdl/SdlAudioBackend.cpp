/*
 * Plays clips through SDL_mixer and hands out voice numbers that are not reused, while the mixer's
 * channels are. open() starts the device and notes the format it really runs at, which the decode
 * step needs to size and time clips. Decoding leaves a chunk in memory and streaming keeps the
 * file's bytes for the mixer's music; play() starts either kind and records which voice holds the
 * channel or the music. The two tables, voice to channel and channel to voice, have to change
 * together, because stop, pause, resume and volume calls look a voice up through both and ignore
 * one that lost its channel.
 */
#include "platform/audio/sdl/SdlAudioBackend.h"

#include "platform/audio/WavFormat.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

// The mixer starts with 32 channels and doubles them when a sound finds all busy, up to the cap.
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256;
// What a streamed clip keeps: its file, and the mixer's music reading from it.
struct StreamedMusic {
    std::vector<uint8_t> bytes;
    Mix_Music* music = nullptr;
    // The music reads from bytes while it exists. A destructor's body runs before the members go,
    // so the music is freed first and never reads a freed buffer.
    ~StreamedMusic() {
        if (music) Mix_FreeMusic(music);
    }
};

// Scales 0..1 to the mixer's 0..128 after clamping: 0.5 gives 64, and 1.7 gives 128.
int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "[audio] no sound: %s\n", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "[audio] no sound device: %s\n", Mix_GetError());
        // Undoes the init above, since no backend object will exist whose destructor could do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The device may not run at the values asked for, so the sizes below come from what it
    // reports.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kFirstChannels);
    // A frame is one sample for each output channel: 2 channels of 16 bits make 2 * (16 / 8) = 4
    // bytes.
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, channels * (SDL_AUDIO_BITSIZE(format) / 8)));
}

// owners_ has one entry per mixer channel, 0 meaning no voice; its size doubles as the channel
// count.
SdlAudioBackend::SdlAudioBackend(int32_t frequency, int32_t bytesPerFrame)
    : frequency_(frequency), bytesPerFrame_(bytesPerFrame), owners_(kFirstChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltMusic();
    // -1 halts every channel.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<uint64_t> SdlAudioBackend::decodedWavBytes(const std::vector<uint8_t>& bytes) const {
    const auto info = WavFormat::Read(bytes);
    if (!info || info->frequency <= 0) return std::nullopt;
    // Rounds up to whole frames before multiplying: 1.5 s at 48000 Hz and 4 bytes a frame is 72000
    // frames, or 288000 bytes.
    return static_cast<uint64_t>(std::ceil(info->lengthSeconds() * static_cast<double>(frequency_))) * static_cast<uint64_t>(bytesPerFrame_);
}

std::shared_ptr<SoundClip> SdlAudioBackend::decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    if (const auto decoded = decodedWavBytes(bytes); decoded && *decoded > maxDecodedBytes_) {
        std::fprintf(stderr, "[audio] %s would decode to %llu bytes, over the cap of %llu\n", name.c_str(),
                     static_cast<unsigned long long>(*decoded), static_cast<unsigned long long>(maxDecodedBytes_));
        return nullptr;
    }
    // The source reads the caller's bytes in place, which is enough here as it is closed before
    // returning.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return nullptr;
    // Closed here: the mixer does not free the source of a file it cannot read.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) return nullptr;
    // Checks the real size as well, which covers files that gave no estimate from a header.
    if (chunk->alen > maxDecodedBytes_) {
        std::fprintf(stderr, "[audio] %s decodes to %u bytes, over the cap of %llu\n", name.c_str(), chunk->alen,
                     static_cast<unsigned long long>(maxDecodedBytes_));
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    // The reverse of the size estimate: 288000 bytes at 48000 Hz and 4 bytes a frame last 1.5 s.
    const double seconds =
        frequency_ > 0 && bytesPerFrame_ > 0 ? static_cast<double>(chunk->alen) / (static_cast<double>(frequency_) * bytesPerFrame_) : 0.0;
    // The deleter travels with the pointer, so the chunk is freed when its last holder lets go.
    return std::make_shared<SoundClip>(name, static_cast<float>(seconds), std::shared_ptr<void>(chunk, Mix_FreeChunk));
}

std::shared_ptr<SoundClip> SdlAudioBackend::stream(const std::string& name, std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    auto streamed = std::make_shared<StreamedMusic>();
    streamed->bytes = std::move(bytes);
    // Points into the buffer owned by streamed, not the emptied parameter; that buffer must not be
    // resized while the music lives.
    SDL_RWops* source = SDL_RWFromConstMem(streamed->bytes.data(), static_cast<int>(streamed->bytes.size()));
    if (!source) return nullptr;
    streamed->music = Mix_LoadMUS_RW(source, 1);  // the music closes its source when freed
    if (!streamed->music) return nullptr;
    // The mixer reports an unknown duration as a negative number, which becomes 0 here.
    const double seconds = std::max(0.0, Mix_MusicDuration(streamed->music));
    return std::make_shared<SoundClip>(name, static_cast<float>(seconds), std::move(streamed), true);
}

// Freeing a streamed clip's music halts it when it plays.
void SdlAudioBackend::release(SoundClip& clip) { clip.releaseBackendData(); }

// Returns a fresh voice even when nothing could be played; calls on such a voice find neither
// music nor channel and do nothing.
AudioBackend::VoiceId SdlAudioBackend::play(const SoundClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    if (clip.streamed()) {
        const auto* streamed = static_cast<const StreamedMusic*>(clip.backendData().get());
        if (!streamed || Mix_PlayMusic(streamed->music, loop ? -1 : 0) != 0) return voice;
        Mix_VolumeMusic(MixerVolume(volume));
        // The mixer plays one music at a time, so the voice that held it before stops matching
        // from here on.
        musicVoice_ = voice;
        return voice;
    }
    auto* chunk = static_cast<Mix_Chunk*>(clip.backendData().get());
    if (!chunk) return voice;
    // The first -1 asks for any free channel; the loop count is -1 for endless and 0 for a single
    // play.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channelCount() < kMaxChannels) {
        // Grows 32, 64, 128, 256. owners_ is resized to the count the mixer returns, so each
        // channel number stays a valid index.
        const int grown = Mix_AllocateChannels(std::min(channelCount() * 2, kMaxChannels));
        owners_.resize(static_cast<std::size_t>(grown), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0 || channel >= channelCount()) {
        if (!warnedFull_) std::fprintf(stderr, "[audio] all %d channels are busy: %s stays silent\n", channelCount(), clip.name().c_str());
        warnedFull_ = true;
        return voice;
    }
    Mix_Volume(channel, MixerVolume(volume));
    // Nothing is told when a sound ends by itself; its entry stays until the channel is used
    // again, and is dropped here. That keeps channels_ to at most one entry per channel.
    if (owners_[channel] != 0) channels_.erase(owners_[channel]);
    owners_[channel] = voice;
    channels_[voice] = channel;
    return voice;
}

int SdlAudioBackend::channelCount() const { return static_cast<int>(owners_.size()); }

int SdlAudioBackend::channelOf(VoiceId voice) const {
    const auto found = channels_.find(voice);
    return found != channels_.end() && owners_[found->second] == voice ? found->second : -1;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (isMusic(voice)) {
        Mix_HaltMusic();
        musicVoice_ = 0;
        return;
    }
    const int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    owners_[channel] = 0;
    channels_.erase(voice);
}

void SdlAudioBackend::pause(VoiceId voice) {
    // A voice is either the music or on a channel, so at most one of these two lines acts.
    if (isMusic(voice)) Mix_PauseMusic();
    if (const int channel = channelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resume(VoiceId voice) {
    if (isMusic(voice)) Mix_ResumeMusic();
    if (const int channel = channelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    if (isMusic(voice)) Mix_VolumeMusic(MixerVolume(volume));
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace platform
