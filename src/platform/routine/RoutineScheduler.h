#pragma once
// Runs the routines of one engine: resumes them in the routine phase and after the render
// phase, and stops them with their host component.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

class Component;
class Engine;
class RoutineScheduler;

// Names one started routine; empty when the routine could not start or finished at once.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;

private:
    friend class RoutineScheduler;
    struct Entry;
    explicit RoutineHandle(std::weak_ptr<Entry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<Entry> entry_;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts the routine on the host and runs it up to its first wait.
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& host);
    std::size_t runningCount() const;

    // Frame-loop entry points: the routine phase and the end of the frame.
    void RunFramePhase();
    void RunEndOfFrame();

private:
    using Entry = RoutineHandle::Entry;
    void Resume(const std::shared_ptr<Entry>& entry);
    void Kill(Entry& entry);
    void Sweep(bool endOfFrame);
    void Compact();

    Engine& engine_;
    std::vector<std::shared_ptr<Entry>> entries_;
    int64_t endOfFrameSweeps_ = 0;
    int sweeping_ = 0;
};

}  // namespace platform
