/*
 * Acts on a remembered list of an object's particle systems. CollectAllParticles fills that list
 * and has to run first: until then the other calls find nothing to change, and systems added to
 * the object later are missed.
 */
#include "battle/view/effects/ParticleController.h"

#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"

void ParticleController::CollectAllParticles() {
    particles.clear();
    for (auto* system : gameObject()->GetComponentsInChildren<platform::ParticleSystem>()) particles.emplace_back(system);
}

template <typename F>
void ParticleController::forEachSystem(F&& change) {
    // A system destroyed since it was collected resolves to null and is skipped.
    for (const auto& remembered : particles)
        if (platform::ParticleSystem* system = remembered.Get()) change(*system);
}

void ParticleController::Stop(float duration) {
    forEachSystem([duration](platform::ParticleSystem& system) {
        system.emission().rateOverTime = 0.0f;
        auto live = system.GetParticles();
        // This edits a copy, so the particles change when SetParticles writes them back.
        for (auto& particle : live) particle.startLifetime = duration;
        system.SetParticles(std::move(live));
    });
}

void ParticleController::StopEmit() {
    forEachSystem([](platform::ParticleSystem& system) { system.emission().rateOverTime = 0.0f; });
}

void ParticleController::ChangeGravity(float newGravity) {
    forEachSystem([newGravity](platform::ParticleSystem& system) { system.main().gravityModifier = newGravity; });
}
