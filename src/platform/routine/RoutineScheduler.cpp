#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/DepthGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace platform {

namespace {
// Clocks add float frame times; a deadline counts as reached within a microsecond.
constexpr double kDeadlineSlack = 1e-6;

template <typename... Fs>
struct Overloaded : Fs... {
    using Fs::operator()...;
};
template <typename... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

// A running routine: the coroutine frames from the outermost to the one awaited last.
struct RoutineHandle::Entry {
    const Component* host = nullptr;
    std::vector<Routine::Handle> stack;
    int64_t stamp = 0;      // the frame (or end-of-frame sweep) the routine suspended in
    double deadline = 0.0;  // of a time wait, on its clock
    bool running = false;
    bool dead = false;
};

bool RoutineHandle::IsRunning() const {
    auto entry = entry_.lock();
    return entry && !entry->dead;
}

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
    for (const auto& entry : entries_) Kill(*entry);
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    GameObject* object = host.gameObject();
    if (host.IsDestroyed() || !object || !object->activeInHierarchy()) {
        handle.destroy();  // an inactive or dead host runs no routine
        return {};
    }
    auto entry = std::make_shared<Entry>();
    entry->host = &host;
    entry->stack.push_back(handle);
    entries_.push_back(entry);
    Resume(entry);
    return RoutineHandle(entry);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto entry = handle.entry_.lock()) Kill(*entry);
}

void RoutineScheduler::StopAll(const Component& host) {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->host == &host) Kill(*entries_[i]);
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::RunFramePhase() { Sweep(false); }

void RoutineScheduler::RunEndOfFrame() {
    ++endOfFrameSweeps_;
    Sweep(true);
}

void RoutineScheduler::Kill(Entry& entry) {
    entry.dead = true;
    if (entry.running) return;  // its frames go once it suspends
    // Destroying a frame runs its destructors, which may start or stop routines: take the stack first.
    auto stack = std::move(entry.stack);
    entry.stack.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

void RoutineScheduler::Resume(const std::shared_ptr<Entry>& entry) {
    DepthGuard sweeping(sweeping_);
    const Time& time = engine_.time();
    while (!entry->dead) {
        Routine::Handle top = entry->stack.back();
        entry->running = true;
        top.resume();
        entry->running = false;
        if (entry->dead) break;
        auto& promise = top.promise();
        if (promise.error) {
            const std::exception_ptr error = std::exchange(promise.error, {});
            Kill(*entry);
            engine_.reportError(error);
            break;
        }
        if (promise.child) {
            entry->stack.push_back(std::exchange(promise.child, {}));
            continue;  // a nested routine runs at once up to its first wait
        }
        if (top.done()) {
            top.destroy();
            entry->stack.pop_back();
            if (entry->stack.empty()) entry->dead = true;
            continue;  // the awaiting routine goes on at once
        }
        std::visit(Overloaded{
                       [&](const EndOfFrame&) { entry->stamp = endOfFrameSweeps_; },
                       [&](const WaitForSeconds& w) { entry->deadline = time.time() + w.seconds; },
                       [&](const WaitForSecondsRealtime& w) { entry->deadline = time.unscaledTime() + w.seconds; },
                       [&](const auto&) {},
                   },
                   promise.wait);
        if (!std::holds_alternative<EndOfFrame>(promise.wait)) entry->stamp = time.frameCount();
        break;
    }
    if (entry->dead) Kill(*entry);  // frames of a routine stopped while it ran
}

void RoutineScheduler::Sweep(bool endOfFrame) {
    {
        DepthGuard sweeping(sweeping_);
        const Time& time = engine_.time();
        const std::size_t count = entries_.size();  // routines started during the sweep wait their turn
        for (std::size_t i = 0; i < count; ++i) {
            const auto entry = entries_[i];
            // A host destroyed earlier in this phase is torn down (and its routines stopped) when
            // the phase ends; until then its routines stay put.
            if (entry->dead || entry->running || entry->host->IsDestroyed()) continue;
            const Routine::Wait& wait = entry->stack.back().promise().wait;
            bool due = false;
            if (endOfFrame) {
                due = std::holds_alternative<EndOfFrame>(wait) && entry->stamp < endOfFrameSweeps_;
            } else if (!std::holds_alternative<EndOfFrame>(wait) && entry->stamp < time.frameCount()) {
                try {
                    due = std::visit(Overloaded{
                                         [](const NextFrame&) { return true; },
                                         [&](const WaitForSeconds&) { return time.time() >= entry->deadline - kDeadlineSlack; },
                                         [&](const WaitForSecondsRealtime&) {
                                             return time.unscaledTime() >= entry->deadline - kDeadlineSlack;
                                         },
                                         [](const WaitUntil& w) { return !w.predicate || w.predicate(); },
                                         [](const EndOfFrame&) { return false; },
                                     },
                                     wait);
                } catch (...) {
                    Kill(*entry);
                    engine_.reportError(std::current_exception());
                    continue;
                }
            }
            if (due) Resume(entry);
        }
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (sweeping_ == 0) std::erase_if(entries_, [](const auto& entry) { return entry->dead && entry->stack.empty(); });
}

}  // namespace platform
