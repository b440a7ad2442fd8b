/*
 * Steps a component through its life cycle and passes its routine and change reports to the
 * engine. Each step has a flag that is set before its hook runs, so a hook that leads back into
 * the same step does not run twice. Most calls reach the engine through the owning object, so a
 * component without one skips them.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"

namespace platform {

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const Time& Component::time() const { return engine().time(); }
// Null for a detached component, where engine() would follow a null pointer.
Engine* Component::owningEngine() const { return gameObject_ ? &gameObject_->engine() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Reported before the hooks run, so it is counted even if a hook throws.
    if (gameObject_) engine().scenes().changes().StructureChanged();
    if (enabled)
        RunAwakeAndEnable();
    else
        RunDisable();
}

void Component::MarkDestroyed() {
    Object::MarkDestroyed();
    if (gameObject_) engine().scenes().changes().StructureChanged();
}

void Component::PlacementChanged() {
    if (gameObject_) engine().scenes().changes().PlacementChanged();
}

void Component::ReadFields(const nlohmann::json&) {}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_) return {};  // torn down: the routine is dropped unrun
    return engine().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (gameObject_) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (gameObject_) engine().routines().StopAll(*this);
}

void Component::RunAwakeAndEnable() {
    if (IsDestroyed() || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    Engine& e = engine();
    if (!awake_) {
        awake_ = true;
        e.guarded([this] { Awake(); });
    }
    // Awake may have disabled, deactivated or destroyed it.
    if (enabled_ && !onEnableCalled_ && !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy()) {
        onEnableCalled_ = true;
        e.guarded([this] { OnEnable(); });
    }
}

void Component::RunDisable() {
    if (!onEnableCalled_) return;
    // Cleared first, so OnDisable disabling the component again does not repeat it.
    onEnableCalled_ = false;
    engine().guarded([this] { OnDisable(); });
}

// Unlike the other steps this one calls its hook bare; the engine's update pass wraps the whole
// call in guarded().
void Component::RunStart() {
    if (started_) return;
    started_ = true;
    Start();
}

// Has to run while gameObject_ is still set, as engine() goes through it. OnDisable comes before
// OnDestroy, and a component that never woke gets no OnDestroy.
void Component::RunTeardown() {
    if (tornDown_) return;
    tornDown_ = true;
    StopAllRoutines();
    RunDisable();
    if (awake_) engine().guarded([this] { OnDestroy(); });
}

}  // namespace platform
