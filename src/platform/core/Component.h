#pragma once
// A behaviour attached to a GameObject. The engine calls its life-cycle hooks:
//   Awake      once, when its object is first active in the hierarchy (at once when added to one)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   Start      once, before its first Update (a component added during Update starts next frame)
//   Update     every frame in the update phase, LateUpdate in the late-update phase
//   OnDisable  each time it stops being enabled and active (also before OnDestroy)
//   OnDestroy  once, when it is torn down, if it was ever awake
// Routines started on a component stop when its object leaves the active hierarchy or dies.
// The frame loop calls a component only in the passes its type overrides (Create works that out).

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

class GameObject;
class Transform;
class Time;

// The per-frame passes of the frame loop, in the order a frame runs them.
enum class ComponentPass : uint8_t { Start, FixedUpdate, Update, LateUpdate };
inline constexpr std::size_t kComponentPassCount = 4;

class Component : public Object {
public:
    // A new component of type T, told which frame passes T takes part in: those whose hook T (or
    // a base between it and Component) overrides, and Start for any of them. An override the
    // check cannot see counts as one, so a type is at worst called for nothing, as before.
    template <typename T, typename... Args>
    static std::shared_ptr<T> Create(Args&&... args);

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
    Component(const Component& other) : Object(other), enabled_(other.enabled_), passes_(other.passes_) {}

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
    void MarkDestroyed() override;
    // Tells the scene's change count that a placement setting of this component took a new
    // value (nothing for a component without an object: no scene can show it).
    void PlacementChanged();
    // Sets a placement setting, reporting a new value; returns whether it was new.
    template <typename T>
    bool SetPlacement(T& setting, const T& value) {
        if (setting == value) return false;
        setting = value;
        PlacementChanged();
        return true;
    }

private:
    friend class GameObject;
    friend class Engine;

    // Life-cycle steps, each guarded so every hook pairs up and runs at most when due.
    void RunAwakeAndEnable();
    void RunDisable();
    void RunStart();
    void RunTeardown();

    bool TakesPart(ComponentPass pass) const { return (passes_ >> static_cast<unsigned>(pass)) & 1u; }
    template <typename T>
    static uint8_t PassesOf();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran without a matching OnDisable yet
    bool started_ = false;
    bool tornDown_ = false;
    uint8_t passes_ = (1u << kComponentPassCount) - 1;  // a bit per ComponentPass
};

template <typename T, typename... Args>
std::shared_ptr<T> Component::Create(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->Component::passes_ = PassesOf<T>();
    return component;
}

// A hook T leaves alone names Component's own, which is reachable here; an override is of
// another class, or protected in T and so out of reach: either way it is not Component's.
template <typename T>
uint8_t Component::PassesOf() {
    const bool fixed = !requires { { &T::FixedUpdate } -> std::same_as<void (Component::*)()>; };
    const bool update = !requires { { &T::Update } -> std::same_as<void (Component::*)()>; };
    const bool late = !requires { { &T::LateUpdate } -> std::same_as<void (Component::*)()>; };
    const bool start = !requires { { &T::Start } -> std::same_as<void (Component::*)()>; };
    auto bit = [](bool on, ComponentPass pass) { return on ? 1u << static_cast<unsigned>(pass) : 0u; };
    return static_cast<uint8_t>(bit(start || fixed || update || late, ComponentPass::Start) |
                                bit(fixed, ComponentPass::FixedUpdate) | bit(update, ComponentPass::Update) |
                                bit(late, ComponentPass::LateUpdate));
}

}  // namespace platform

// GameObject.h defines GetComponent<T>() (it needs the complete GameObject).
#include "platform/core/GameObject.h"
