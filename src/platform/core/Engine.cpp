/*
 * Runs the frame: each step() goes through the phases in a fixed order, and each phase does its
 * own work, then its hooks, then the pending destructions. Components sit in one full list and in
 * one list per pass, which hold them weakly, so entries can outlive their component and are swept
 * out later. Hooks may add components, destroy objects or change the hook list while these lists
 * are being walked. The loops therefore go by index up to a count taken beforehand, and depth
 * counters put off erasing until no loop is running.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>

#include "platform/core/DepthGuard.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/routine/RoutineScheduler.h"

namespace platform {

namespace {
thread_local Engine* currentEngine = nullptr;

}  // namespace

// The raw pointer may be read only once owner is known to be alive. The returned pointer keeps the
// component alive while its hook runs, even if the hook destroys it.
template <typename Test>
std::shared_ptr<Component> Engine::ComponentIf(const RegisteredComponent& entry, Test&& test) {
    if (entry.owner.expired() || !test(*entry.component)) return nullptr;
    return entry.owner.lock();
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>(*this)),
      previousCurrent_(currentEngine) {
    // Engines nest on a thread: the newest is current, and its destructor puts the previous one
    // back.
    currentEngine = this;
    time_.wallClock_ = options_.wallClock;
    if (!time_.wallClock_) {
        // Without a clock in the options, time counts in seconds from the engine's construction.
        const auto start = std::chrono::steady_clock::now();
        time_.wallClock_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    }
}

Engine::~Engine() {
    // OnDestroy may create objects (a lazily made singleton); a few passes take those too.
    for (int pass = 0; pass < 4; ++pass) {
        bool any = false;
        for (Scene* scene : {&scenes_->activeScene(), &scenes_->keepAliveScene()}) {
            const auto roots = scene->roots();
            for (const auto& root : roots) Object::Destroy(root.get());
            any = any || !roots.empty();
        }
        flushDestroyed();
        // A pass that found no roots means the last teardown made no new ones.
        if (!any) break;
    }
    // The order matters: routines go before the scenes, and services outlast both.
    routines_.reset();
    scenes_.reset();
    while (!services_.empty()) services_.pop_back();  // latest first
    if (currentEngine == this) currentEngine = previousCurrent_;
}

Engine* Engine::Current() { return currentEngine; }

void Engine::step(float dt) {
    DepthGuard frame(frameDepth_);
    // A long stall counts as one frame of at most maxDeltaTime.
    if (dt > options_.maxDeltaTime) dt = options_.maxDeltaTime;
    time_.BeginFrame(dt);
    RunPhase(FramePhase::Input, {});
    RunFixedSteps();
    RunPhase(FramePhase::Update, [this] { RunComponents(false); });
    RunPhase(FramePhase::Routines, [this] { routines_->RunFramePhase(); });
    RunPhase(FramePhase::Tweens, {});
    RunPhase(FramePhase::LateUpdate, [this] { RunComponents(true); });
    RunPhase(FramePhase::Render, {});
    // Runs outside RunPhase, so it needs its own flush for what the routines destroy.
    routines_->RunEndOfFrame();
    flushDestroyed();
    std::erase_if(hooks_, [](const HookEntry& h) { return !h.hook; });
    // A quit asked for during the frame takes effect here, after all phases are done.
    if (quitRequested_) RunQuitCallbacks();
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime();
    fixedAccumulator_ += time_.deltaTime();
    int32_t steps = 0;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small
    // tolerance keeps rounding from putting off a step that is due.
    while (fixedAccumulator_ + 1e-9 >= step && steps < options_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        time_.fixedTime_ += step;
        ++steps;
        RunPhase(FramePhase::FixedUpdate, [this] {
            DepthGuard iterating(iteratingComponents_);
            const auto& fixed = Pass(ComponentPass::FixedUpdate);
            const std::size_t count = fixed.size();
            for (std::size_t i = 0; i < count; ++i) {
                // Requires started_, so a component gets no FixedUpdate before its Start, which
                // runs in the Update phase.
                auto c = ComponentIf(fixed[i], [](const Component& c) { return !c.IsDestroyed() && c.started_ && c.isActiveAndEnabled(); });
                if (c) guarded([&] { c->FixedUpdate(); });
            }
        });
    }
    // At the step limit the backlog is cut to one step at most, so slow frames do not pile up
    // work. With a limit of 5 and a step of 0.02, a frame of 0.2 leaves 0.1, cut to 0.02.
    if (steps == options_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

template <typename F>
void Engine::ForEachAwakeComponent(F&& visit) {
    DepthGuard iterating(iteratingComponents_);
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Awake is enough here: disabled and inactive components get these messages too.
        auto c = ComponentIf(components_[i], [](const Component& c) { return !c.IsDestroyed() && c.awake_; });
        if (c) guarded([&] { visit(*c); });
    }
}

void Engine::quit() {
    quitRequested_ = true;
    // Outside a frame no step() is there to pick up the request, so the callbacks run at once.
    if (!inFrame()) RunQuitCallbacks();
}

void Engine::RunQuitCallbacks() {
    if (quitCallbacksRun_) return;
    quitCallbacksRun_ = true;
    ForEachAwakeComponent([](Component& c) { c.OnApplicationQuit(); });
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    ForEachAwakeComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RunPhase(FramePhase phase, const std::function<void()>& work) {
    if (work) work();
    // A hook added during this phase waits until the phase next runs.
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].hook) continue;
        // A copy, because adding a hook can move the list's storage and removing this one blanks
        // its entry while it runs.
        const Hook hook = hooks_[i].hook;  // the hook may add or remove hooks
        guarded([&] { hook(time_); });
    }
    flushDestroyed();
}

void Engine::RunComponents(bool late) {
    auto& starting = Pass(ComponentPass::Start);
    bool anyStarted = false;
    {
        DepthGuard iterating(iteratingComponents_);
        const auto& updating = Pass(late ? ComponentPass::LateUpdate : ComponentPass::Update);
        // Components added during this pass are beyond the counts: they start next frame.
        const std::size_t startCount = late ? 0 : starting.size();
        const std::size_t count = updating.size();
        auto due = [](bool started) {
            return [started](const Component& c) { return c.started_ == started && !c.IsDestroyed() && c.isActiveAndEnabled(); };
        };
        // Starts come first, so a component on the update list can get Start and its first Update
        // in the same frame.
        for (std::size_t i = 0; i < startCount; ++i)
            if (auto c = ComponentIf(starting[i], due(false))) {
                anyStarted = true;
                guarded([&] { c->RunStart(); });
            }
        for (std::size_t i = 0; i < count; ++i) {
            auto c = ComponentIf(updating[i], due(true));
            if (!c) continue;
            if (late)
                guarded([&] { c->LateUpdate(); });
            else
                guarded([&] { c->Update(); });
        }
    }
    // Started components leave the list, while disabled or inactive ones stay until they can
    // start. Expiry is tested first, as the raw pointer is valid only while the owner lives.
    if (anyStarted && iteratingComponents_ == 0)
        std::erase_if(starting, [](const RegisteredComponent& c) { return c.owner.expired() || c.component->started_; });
}

Engine::HookId Engine::addHook(FramePhase phase, Hook hook) {
    const HookId id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::removeHook(HookId id) {
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; });
    if (it == hooks_.end()) return;
    // Erasing during a frame would shift the entries under RunPhase's index, so the hook is only
    // blanked.
    if (inFrame())
        it->hook = nullptr;  // erased when the frame ends
    else
        hooks_.erase(it);
}

// Without a handler the exception carries on to the caller.
void Engine::reportError(std::exception_ptr error) {
    if (errorHandler_)
        errorHandler_(error);
    else
        std::rethrow_exception(error);
}

void Engine::RegisterComponent(const std::shared_ptr<Component>& component) {
    const RegisteredComponent entry{component, component.get()};
    components_.push_back(entry);
    // Which passes a component joins is settled here, once, from its pass bits.
    for (std::size_t pass = 0; pass < kComponentPassCount; ++pass)
        if (component->TakesPart(static_cast<ComponentPass>(pass))) passes_[pass].push_back(entry);
}

// The object must already be held by a shared_ptr; the pending list then keeps it alive until the
// flush.
void Engine::ScheduleDestroy(Object& object) { pendingDestroy_.push_back(object.shared_from_this()); }

void Engine::flushDestroyed() {
    if (flushDepth_ > 0) return;  // the running flush picks up what its callbacks destroy
    DepthGuard flushing(flushDepth_);
    constexpr int kFlushesBetweenSweeps = 64;
    // Components can also expire without passing through the pending list, so every 64th flush
    // sweeps even if nothing was destroyed.
    bool compact = ++flushesSinceCompaction_ >= kFlushesBetweenSweeps;
    while (!pendingDestroy_.empty()) {
        compact = true;
        // Taken out of the member first, because teardown callbacks may schedule more objects; the
        // outer loop goes on until none are left.
        const auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const auto& object : batch) {
            if (auto* gameObject = dynamic_cast<GameObject*>(object.get())) {
                gameObject->TearDown(true);
            } else if (auto* component = dynamic_cast<Component*>(object.get())) {
                // A component that no longer has an object needs no removal.
                if (GameObject* owner = component->gameObject()) owner->RemoveComponent(*component);
            }
        }
    }
    // Erasing would shift entries under a running loop. Until a later sweep, expired entries stay
    // and ComponentIf skips them.
    if (compact && iteratingComponents_ == 0) {
        auto expired = [](const RegisteredComponent& c) { return c.owner.expired(); };
        std::erase_if(components_, expired);
        for (auto& pass : passes_) std::erase_if(pass, expired);
        flushesSinceCompaction_ = 0;
    }
}

}  // namespace platform
