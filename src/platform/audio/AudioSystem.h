#pragma once
// The engine-wide audio state: the back end, and the clock of every audio source. At the start
// of each frame (the input phase) every playing source advances by the unscaled frame time, so a
// sound started during a frame has played for 0 seconds until the next one: play positions,
// delays and ends follow the engine's stepped clock, never the sound card's.

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class AudioSource;
class Engine;

class AudioSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

    // Adds the system to the engine as a service with its frame hook; replaces an earlier one.
    static AudioSystem* Install(Engine& engine, std::unique_ptr<AudioBackend> backend);
    // The engine's system; a silent one (the null back end) is installed on first use.
    static AudioSystem& Of(Engine& engine);
    static void RegisterComponentTypes();

    AudioBackend& backend() { return *backend_; }

    // Null when the bytes are not a playable sound.
    std::shared_ptr<SoundClip> decode(const std::string& name, const std::vector<uint8_t>& bytes);
    std::shared_ptr<SoundClip> stream(const std::string& name, std::vector<uint8_t> bytes) {
        return backend_->stream(name, std::move(bytes));
    }
    void release(SoundClip& clip) { backend_->release(clip); }

    void advance(float seconds);

private:
    friend class AudioSource;
    void add(AudioSource* source);
    void remove(AudioSource* source);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

}  // namespace platform
