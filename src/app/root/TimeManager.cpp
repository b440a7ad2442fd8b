/*
 * Holds shared timer tasks in a list that Update counts down by the frame time, running the
 * callbacks that fall due.
 */
#include "app/root/TimeManager.h"

#include <algorithm>

namespace Framework::Tools {

std::shared_ptr<TimeTask> TimeManager::AddTask(float delay, bool repeat, TimeTaskDelegate callback) {
    auto task = std::make_shared<TimeTask>(delay, repeat, std::move(callback));
    tasks_.push_back(task);
    return task;
}

void TimeManager::AddTask(const std::shared_ptr<TimeTask>& task) {
    if (task && std::find(tasks_.begin(), tasks_.end(), task) == tasks_.end()) tasks_.push_back(task);
}

bool TimeManager::RemoveTask(const TimeTaskDelegate& callback) {
    if (!callback) return false;
    auto found = std::find_if(tasks_.begin(), tasks_.end(), [&](const auto& task) { return task->callback == callback; });
    if (found == tasks_.end()) return false;
    tasks_.erase(found);
    return true;
}

void TimeManager::Update() {
    const float dt = time().deltaTime();
    // Callbacks may add or remove tasks: walk the tasks as they were, skipping removed ones.
    const auto pass = tasks_;
    for (const auto& task : pass) {
        // The copied list keeps a removed task alive, so only the live list tells that an earlier
        // callback took it out.
        if (std::find(tasks_.begin(), tasks_.end(), task) == tasks_.end()) continue;
        // With a delay of 1.0 and frames of 0.4 the rest goes 0.6, 0.2, -0.2: the task runs in the
        // third frame.
        task->delay -= dt;
        if (task->delay > 0.0f) continue;
        if (task->callback && *task->callback) (*task->callback)();
        // Read after the callback, which may have changed the flag or removed the task; erasing an
        // absent task does nothing.
        if (task->repeat)
            task->delay = task->originalDelay;
        else
            std::erase(tasks_, task);
    }
}

}  // namespace Framework::Tools
