/*
 * Connects audio sources to a back end and to the engine's frame clock. Install adds the service
 * and a hook that calls advance in the input phase; Of falls back to a null back end when no
 * system exists. Sources add and remove themselves, and the system holds them as plain pointers it
 * doesn't own.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

namespace platform {

AudioSystem* AudioSystem::Install(Engine& engine, std::unique_ptr<AudioBackend> backend) {
    RegisterComponentTypes();
    AudioSystem* system = engine.addService(std::make_shared<AudioSystem>(std::move(backend)));
    engine.addHook(FramePhase::Input, [&engine, system](const Time& time) {
        // A replaced system is no longer the engine's; its hook then does nothing.
        if (engine.service<AudioSystem>() == system) system->advance(time.unscaledDeltaTime());
    });
    return system;
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (AudioSystem* system = engine.service<AudioSystem>()) return *system;
    return *Install(engine, std::make_unique<NullAudioBackend>());
}

void AudioSystem::RegisterComponentTypes() {
    auto& registry = ComponentRegistry::Instance();
    // Lets Install run more than once without registering the type again.
    if (!registry.Contains("AudioSource")) registry.Register<AudioSource>("AudioSource");
}

std::shared_ptr<SoundClip> AudioSystem::decode(const std::string& name, const std::vector<uint8_t>& bytes) {
    return backend_->decode(name, bytes);
}

void AudioSystem::advance(float seconds) {
    // A copy: a source's end may run code that adds or removes sources.
    const std::vector<AudioSource*> sources = sources_;
    // A source removed during this pass is still in the copy; the search skips it before its
    // pointer is used.
    for (AudioSource* source : sources)
        if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) source->advance(seconds);
}

void AudioSystem::add(AudioSource* source) {
    // A source listed twice would advance twice per frame.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::remove(AudioSource* source) { std::erase(sources_, source); }

}  // namespace platform
