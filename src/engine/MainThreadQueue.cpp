/*
 * Hands callbacks from posting threads to the draining one through two swapped vectors.
 */
#include "engine/MainThreadQueue.h"

namespace eng {

void MainThreadQueue::post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        // Callbacks run unlocked, so one may post again without deadlock.
        running_.swap(queue_);
    }
    for (auto& fn : running_) fn();
    running_.clear();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return queue_.empty();
}

}  // namespace eng
