#include "platform/audio/sdl/SdlAudioBackend.h"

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
// A clip decodes whole into memory: a larger one (ten minutes of stereo at 48 kHz) is refused.
constexpr Uint32 kMaxDecodedBytes = 128u << 20;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "[audio] no sound: %s\n", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "[audio] no sound device: %s\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kFirstChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(frequency, channels * (SDL_AUDIO_BITSIZE(format) / 8)));
}

SdlAudioBackend::SdlAudioBackend(int32_t frequency, int32_t bytesPerFrame)
    : frequency_(frequency), bytesPerFrame_(bytesPerFrame), owners_(kFirstChannels, 0) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<SoundClip> SdlAudioBackend::decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return nullptr;
    // Closed here: the mixer does not free the source of a file it cannot read.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) return nullptr;
    if (chunk->alen > kMaxDecodedBytes) {
        std::fprintf(stderr, "[audio] %s decodes to %u bytes, over the cap of %u\n", name.c_str(), chunk->alen, kMaxDecodedBytes);
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    const double seconds =
        frequency_ > 0 && bytesPerFrame_ > 0 ? static_cast<double>(chunk->alen) / (static_cast<double>(frequency_) * bytesPerFrame_) : 0.0;
    return std::make_shared<SoundClip>(name, static_cast<float>(seconds), std::shared_ptr<void>(chunk, Mix_FreeChunk));
}

void SdlAudioBackend::release(SoundClip& clip) { clip.releaseBackendData(); }

AudioBackend::VoiceId SdlAudioBackend::play(const SoundClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    auto* chunk = static_cast<Mix_Chunk*>(clip.backendData().get());
    if (!chunk) return voice;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channelCount() < kMaxChannels) {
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
    const int channel = channelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    owners_[channel] = 0;
    channels_.erase(voice);
}

void SdlAudioBackend::pause(VoiceId voice) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlAudioBackend::resume(VoiceId voice) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlAudioBackend::setVolume(VoiceId voice, float volume) {
    if (const int channel = channelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

}  // namespace platform
