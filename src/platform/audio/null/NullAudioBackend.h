#pragma once
// The silent back end of headless runs: reads WAV files for their length and records every
// call it gets, so tests can see what would have been heard (bounded, as it also runs in games).

#include <deque>

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
public:
    enum class Call { Decode, Stream, Release, Play, Stop, Pause, Resume, SetVolume };
    struct Record {
        Call call;
        std::string clip;  // the clip's name (empty for calls on a voice that ended)
        VoiceId voice = 0;
        float volume = 0.0f;
        bool loop = false;
    };
    static constexpr std::size_t kKeptCalls = 4096;

    std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes) override;
    std::shared_ptr<SoundClip> stream(const std::string& name, std::vector<uint8_t> bytes) override;
    void release(SoundClip& clip) override;
    VoiceId play(const SoundClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;

    const std::deque<Record>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Record> callsOf(Call call) const;
    void clear() { calls_.clear(); }

private:
    void record(Record record);
    std::string clipOf(VoiceId voice) const;

    std::deque<Record> calls_;
    std::vector<std::pair<VoiceId, std::string>> voices_;
    VoiceId nextVoice_ = 1;
};

}  // namespace platform
