#pragma once
// A frame-delay timer service: callbacks run once, or repeatedly, after a delay in scaled
// frame time.

#include <memory>
#include <vector>

#include "app/root/Delegate.h"
#include "app/root/SingletonComponent.h"

namespace Framework::Tools {

using TimeTaskDelegate = Delegate<void()>;

class TimeTask {
public:
    TimeTask(float delaySeconds, bool repeatTask, TimeTaskDelegate task)
        : delay(delaySeconds), originalDelay(delaySeconds), repeat(repeatTask), callback(std::move(task)) {}

    float delay;          // seconds left
    float originalDelay;  // seconds between two runs of a repeating task
    bool repeat;
    TimeTaskDelegate callback;
};

class TimeManager : public SingletonComponent<TimeManager> {
public:
    std::shared_ptr<TimeTask> AddTask(float delay, bool repeat, TimeTaskDelegate callback);
    // Appends the task unless it is null or already listed.
    void AddTask(const std::shared_ptr<TimeTask>& task);
    // Removes the first task with this callback; false for null or when none has it.
    bool RemoveTask(const TimeTaskDelegate& callback);

    const std::vector<std::shared_ptr<TimeTask>>& Tasks() const { return tasks_; }

protected:
    // Counts every task down by the frame time; a task that reaches 0 runs, then leaves the list
    // unless it repeats, in which case its delay starts again (the overshoot is dropped). Tasks
    // added while the tasks run wait for the next frame.
    void Update() override;

private:
    std::vector<std::shared_ptr<TimeTask>> tasks_;
};

}  // namespace Framework::Tools
