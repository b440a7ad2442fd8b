#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>

namespace ads {

// Actions handed from any thread to the main thread, first in, first out.
class AdsEventQueue {
public:
    void Enqueue(std::function<void()> action);
    // Runs actions until the queue is empty, those added meanwhile included; a frame without
    // events costs one check.
    void Drain();

private:
    std::mutex lock_;
    std::deque<std::function<void()>> actions_;
    std::atomic<bool> pending_{false};
};

}  // namespace ads
