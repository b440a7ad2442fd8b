#pragma once
// The mixer back end on SDL2_mixer: each voice is a mixer channel playing a decoded chunk.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default sound device; null (and a message on stderr) when there is none.
    static std::unique_ptr<SdlAudioBackend> open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes) override;
    void release(SoundClip& clip) override;
    VoiceId play(const SoundClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;

    // Mixer channels now; more are added when every one is busy.
    int channelCount() const;

private:
    SdlAudioBackend(int32_t frequency, int32_t bytesPerFrame);
    // The channel the voice still owns, or -1 when it ended and the channel went to another.
    int channelOf(VoiceId voice) const;

    int32_t frequency_;
    int32_t bytesPerFrame_;
    std::unordered_map<VoiceId, int> channels_;
    std::vector<VoiceId> owners_;  // per channel
    VoiceId nextVoice_ = 1;
    bool warnedFull_ = false;
};

}  // namespace platform
