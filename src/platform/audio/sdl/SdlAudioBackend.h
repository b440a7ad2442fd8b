#pragma once
// The mixer back end on SDL2_mixer: each voice is a mixer channel playing a decoded chunk, and
// the one streamed clip at a time is the mixer's music, decoded as it plays. A clip decodes to at
// most a set number of bytes: a WAV file's size is known from its header and refused before
// decoding; other formats are refused once decoded.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
public:
    // Ten minutes of stereo at 48 kHz.
    static constexpr uint64_t kMaxDecodedBytes = 128ull << 20;

    // Opens the default sound device; null (and a message on stderr) when there is none.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::shared_ptr<SoundClip> stream(const std::string& name, std::vector<uint8_t> bytes) override;
    void release(SoundClip& clip) override;
    VoiceId play(const SoundClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;

    // Mixer channels now; more are added when every one is busy.
    int channelCount() const;
    void setMaxDecodedBytes(uint64_t bytes) { maxDecodedBytes_ = bytes; }

private:
    SdlAudioBackend(int32_t frequency, int32_t bytesPerFrame);
    // The channel the voice still owns, or -1 when it ended and the channel went to another.
    int channelOf(VoiceId voice) const;

    // The decoded size of a WAV file at the device's format; nullopt for other files.
    std::optional<uint64_t> decodedWavBytes(const std::vector<uint8_t>& bytes) const;
    bool isMusic(VoiceId voice) const { return voice != 0 && voice == musicVoice_; }

    int32_t frequency_;
    int32_t bytesPerFrame_;
    uint64_t maxDecodedBytes_ = kMaxDecodedBytes;
    VoiceId musicVoice_ = 0;
    std::unordered_map<VoiceId, int> channels_;
    std::vector<VoiceId> owners_;  // per channel
    VoiceId nextVoice_ = 1;
    bool warnedFull_ = false;
};

}  // namespace platform
