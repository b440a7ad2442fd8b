#pragma once
// Where sounds go: a mixer, or a recorder for tests. The audio system decides when voices start
// and end (on the engine's clock); the back end only makes them heard.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace platform {

class AudioBackend {
public:
    using VoiceId = uint64_t;

    virtual ~AudioBackend() = default;

    // Null when the bytes are not a sound this back end can play, or when they decode to more
    // than a clip may hold.
    virtual std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    // A clip that decodes while it plays (music): the bytes are kept, never decoded whole. One
    // streamed clip sounds at a time; starting another ends the first.
    virtual std::shared_ptr<SoundClip> stream(const std::string& name, std::vector<uint8_t> bytes) = 0;
    // Drops the decoded data; the clip then plays silently.
    virtual void release(SoundClip& clip) = 0;

    // volume is the heard volume in [0, 1] (0 when muted).
    virtual VoiceId play(const SoundClip& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
};

}  // namespace platform
