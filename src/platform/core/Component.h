#pragma once
// A behaviour attached to a GameObject. The engine calls its life-cycle hooks:
//   Awake      once, when its object is first active in the hierarchy (at once when added to one)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (a component added during Update starts next frame)
//   Update     every frame in the update phase, LateUpdate in the late-update phase
//   OnDisable  each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when it is torn down, if it was ever awake
// Routines started on a component stop when its object leaves the active hierarchy or dies.

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

class GameObject;
class Transform;
class Time;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Scene files give a component its fields; called once, before Awake.
    virtual void ReadFields(const nlohmann::json& fields);

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Messages from other modules: a renderer of the object came into or went out of every
    // camera's view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

protected:
    Component() = default;
    // A copy for a copied object: the settings only, detached, not yet awake.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Fixed-rate work (physics), called from zero to a few times per frame before Update.
    virtual void FixedUpdate() {}
    // The game window was paused (hidden, minimised) or resumed; the game is about to quit.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    Engine* owningEngine() const override;

private:
    friend class GameObject;
    friend class Engine;

    // Life-cycle steps, each guarded so every hook pairs up and runs at most when due.
    void RunAwakeAndEnable();
    void RunDisable();
    void RunStart();
    void RunTeardown();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool started_ = false;
    bool tornDown_ = false;
};

}  // namespace platform

// GameObject.h defines GetComponent<T>() (it needs the complete GameObject).
#include "platform/core/GameObject.h"
