/*
 * Plays nothing and logs each call, so that what the audio code asked for can be looked up
 * afterwards. Clips get their length from the WAVE header, which lets sources time them as usual.
 * play hands out voice numbers and remembers their clip names, which the later voice calls look up
 * for their own records.
 */
#include "platform/audio/null/NullAudioBackend.h"

#include "platform/audio/WavFormat.h"

namespace platform {

std::shared_ptr<SoundClip> NullAudioBackend::decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    const auto info = WavFormat::Read(bytes);
    // Recorded before the check, so a failed decode shows up in the log too.
    record({Call::Decode, name});
    if (!info) return nullptr;
    return std::make_shared<SoundClip>(name, info->lengthSeconds(), std::make_shared<WavInfo>(*info));
}

std::shared_ptr<SoundClip> NullAudioBackend::stream(const std::string& name, std::vector<uint8_t> bytes) {
    const auto info = WavFormat::Read(bytes);
    record({Call::Stream, name});
    if (!info) return nullptr;
    return std::make_shared<SoundClip>(name, info->lengthSeconds(), std::make_shared<WavInfo>(*info), true);
}

void NullAudioBackend::release(SoundClip& clip) {
    record({Call::Release, clip.name()});
    clip.releaseBackendData();
}

AudioBackend::VoiceId NullAudioBackend::play(const SoundClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    voices_.emplace_back(voice, clip.name());
    // Drops the oldest voice; calls on it are then logged with an empty clip name. Stopping a
    // voice doesn't remove it from this list.
    if (voices_.size() > kKeptCalls) voices_.erase(voices_.begin());
    record({Call::Play, clip.name(), voice, volume, loop});
    return voice;
}

void NullAudioBackend::stop(VoiceId voice) { record({Call::Stop, clipOf(voice), voice}); }

void NullAudioBackend::pause(VoiceId voice) { record({Call::Pause, clipOf(voice), voice}); }

void NullAudioBackend::resume(VoiceId voice) { record({Call::Resume, clipOf(voice), voice}); }

void NullAudioBackend::setVolume(VoiceId voice, float volume) { record({Call::SetVolume, clipOf(voice), voice, volume}); }

std::vector<NullAudioBackend::Record> NullAudioBackend::callsOf(Call call) const {
    std::vector<Record> found;
    for (const Record& r : calls_)
        if (r.call == call) found.push_back(r);
    return found;
}

void NullAudioBackend::record(Record record) {
    calls_.push_back(std::move(record));
    // Only the latest kKeptCalls records stay, so callsOf can miss older calls in a long run.
    if (calls_.size() > kKeptCalls) calls_.pop_front();
}

std::string NullAudioBackend::clipOf(VoiceId voice) const {
    for (const auto& [id, clip] : voices_)
        if (id == voice) return clip;
    return {};
}

}  // namespace platform
