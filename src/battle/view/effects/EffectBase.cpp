/*
 * Runs an effect from Play to its callback: Start collects the parts to wait for, Update polls
 * them while isPlaying is set, and end hides the object and reports.
 */
#include "battle/view/effects/EffectBase.h"

#include "ui/motion/Delay.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"

void EffectBase::Awake() { gameObject()->SetActive(false); }

void EffectBase::Start() {
    for (auto* system : gameObject()->GetComponentsInChildren<platform::ParticleSystem>()) _particle.emplace_back(system);
    for (auto* animator : gameObject()->GetComponentsInChildren<platform::Animator>()) _animator.emplace_back(animator);
    for (auto* delay : gameObject()->GetComponentsInChildren<Delay>()) _delay.emplace_back(delay);
}

void EffectBase::Play() {
    isPlaying = true;
    gameObject()->SetActive(true);
}

void EffectBase::Update() {
    if (isPlaying && isDone()) end();
}

// Parts destroyed meanwhile are skipped, and an effect without parts counts as done at once.
bool EffectBase::isDone() const {
    for (const auto& animator : _animator)
        if (const auto* a = animator.Get(); a && a->normalizedTime() < 1.0f) return false;
    for (const auto& system : _particle)
        if (const auto* p = system.Get(); p && !p->isStopped()) return false;
    for (const auto& delay : _delay)
        if (const auto* d = delay.Get(); d && !d->isPlayed) return false;
    return true;
}

void EffectBase::end() {
    gameObject()->SetActive(false);
    // Cleared before the callback, so a script that calls Play again from inside it keeps the
    // effect running.
    isPlaying = false;
    // A copy: the script may replace the callback while it runs.
    const platform::LuaFunction callback = _callBack;
    callback.tryCall(gameObject());
}
