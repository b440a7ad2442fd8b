#pragma once
// The frame loop. step(dt) runs one frame on one clock, in this order:
//   input, update (Start then Update of components), routines, tweens and delayed calls,
//   late update, render, then routines waiting for the end of the frame.
// Other modules (input, tweens, render...) plug in through per-phase hooks and services, so
// the core knows none of them. Objects destroyed during a phase are torn down when it ends.

#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EngineLog.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

class Component;
class GameObject;
class Object;

enum class FramePhase { Input, FixedUpdate, Update, Routines, Tweens, LateUpdate, Render };

struct EngineOptions {
    EngineOptions() = default;
    EngineOptions(std::filesystem::path root) : resourceRoot(std::move(root)) {}

    // Folder holding the game's content; scenes are read from <resourceRoot>/scenes/<name>.json.
    std::filesystem::path resourceRoot = "res";
    // Longest frame the game is given: a stalled window (dragged, debugged, swapped out) resumes
    // with a normal step instead of one huge one.
    float maxDeltaTime = 0.1f;
    // Most fixed steps in one frame; the rest of a long frame's fixed time is dropped.
    int32_t maxFixedStepsPerFrame = 8;
    // Seconds of wall-clock time since start; the default reads the steady clock.
    std::function<double()> wallClock;
};

class Engine {
public:
    using HookId = uint64_t;
    using Hook = std::function<void(const Time&)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    explicit Engine(EngineOptions options = {});
    ~Engine();  // destroys every object (OnDisable/OnDestroy run), then the services
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine objects are created in: the most recently constructed live engine of this thread.
    static Engine* Current();

    // Runs one frame of dt seconds (at most options().maxDeltaTime).
    void step(float dt);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    const EngineOptions& options() const { return options_; }
    EngineLog& log() { return log_; }
    EngineRandom& random() { return random_; }
    bool inFrame() const { return frameDepth_ > 0; }

    // Hooks of a phase run in the order they were added, after the phase's own work.
    // A hook removed while its phase runs is not called again.
    HookId addHook(FramePhase phase, Hook hook);
    void removeHook(HookId id);

    // One instance per type of a module's engine-wide state (the tween manager, the renderer...).
    // Services die with the engine, after every object.
    template <typename T>
    T* addService(std::shared_ptr<T> service);
    template <typename T>
    T* service() const;

    // An error thrown by a component callback, a hook or a routine goes to the handler when one
    // is set (the frame goes on), otherwise it propagates out of step().
    void setErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }
    template <typename F>
    void guarded(F&& callback);
    void reportError(std::exception_ptr error);

    // A request to end the game loop; the host loop reads it. OnApplicationQuit of every
    // component runs once: at the end of the current frame, or at once outside one.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // The window was hidden or shown again: OnApplicationPause of every component, on a change.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Tears down every object marked destroyed; the frame loop does it at the end of each phase.
    void flushDestroyed();

private:
    friend class Object;
    friend class Component;
    friend class GameObject;

    void ScheduleDestroy(Object& object);
    void RegisterComponent(const std::shared_ptr<Component>& component);
    void RunPhase(FramePhase phase, const std::function<void()>& work);
    void RunComponents(bool late);
    void RunFixedSteps();
    template <typename F>
    void ForEachAwakeComponent(F&& visit);
    struct RegisteredComponent;
    // The registered component, held for a call, when it is still there and passes the test;
    // null otherwise.
    template <typename Test>
    static std::shared_ptr<Component> ComponentIf(const RegisteredComponent& entry, Test&& test);
    std::vector<RegisteredComponent>& Pass(ComponentPass pass) { return passes_[static_cast<std::size_t>(pass)]; }
    void RunQuitCallbacks();

    struct HookEntry {
        HookId id;
        FramePhase phase;
        Hook hook;
    };

    EngineOptions options_;
    Time time_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<HookEntry> hooks_;
    HookId nextHookId_ = 1;
    // A component the frame loop calls. Its flags are read through the plain pointer while the
    // weak one has not expired (no reference count is taken for the many that are skipped); only
    // a component about to be called is locked, which holds it alive through its callback.
    struct RegisteredComponent {
        std::weak_ptr<Component> owner;
        Component* component;
    };
    std::vector<RegisteredComponent> components_;  // all of them, in order of creation
    // Per pass, in order of creation, the components whose type takes part in it: a pass walks
    // only those. The start list lets go of a component once it has started.
    std::array<std::vector<RegisteredComponent>, kComponentPassCount> passes_;
    std::vector<std::shared_ptr<Object>> pendingDestroy_;
    // Flushes since the component lists last dropped their expired entries; every loop over a
    // list skips them, so dropping them can wait for a teardown or a periodic sweep.
    int flushesSinceCompaction_ = 0;
    int flushDepth_ = 0;
    int frameDepth_ = 0;
    int iteratingComponents_ = 0;
    bool quitRequested_ = false;
    bool quitCallbacksRun_ = false;
    bool paused_ = false;
    double fixedAccumulator_ = 0.0;
    EngineLog log_;
    EngineRandom random_;
    ErrorHandler errorHandler_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    Engine* previousCurrent_ = nullptr;
};

template <typename T>
T* Engine::addService(std::shared_ptr<T> service) {
    T* raw = service.get();
    for (auto& [type, held] : services_)
        if (type == std::type_index(typeid(T))) {
            held = std::move(service);
            return raw;
        }
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
    return raw;
}

template <typename T>
T* Engine::service() const {
    for (const auto& [type, held] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(held.get());
    return nullptr;
}

template <typename F>
void Engine::guarded(F&& callback) {
    if (!errorHandler_) {
        callback();
        return;
    }
    try {
        callback();
    } catch (...) {
        errorHandler_(std::current_exception());
    }
}

}  // namespace platform
