/*
 * Passes actions between threads under a lock, with an atomic flag that lets an idle Drain skip
 * the lock.
 */
#include "services/ads/AdsEventQueue.h"

namespace ads {

void AdsEventQueue::Enqueue(std::function<void()> action) {
    if (!action) return;
    std::lock_guard guard(lock_);
    actions_.push_back(std::move(action));
    pending_ = true;
}

void AdsEventQueue::Drain() {
    while (pending_) {
        std::function<void()> action;
        {
            std::lock_guard guard(lock_);
            if (actions_.empty()) {
                pending_ = false;
                return;
            }
            action = std::move(actions_.front());
            actions_.pop_front();
        }
        // Runs outside the lock, so an action may enqueue another without deadlock.
        action();
    }
}

}  // namespace ads
