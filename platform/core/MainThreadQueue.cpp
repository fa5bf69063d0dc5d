/*
 * Collects callables under a mutex and runs them in posting order on whichever thread calls Drain.
 */
#include "platform/core/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping takes the whole batch at once, so work runs with the mutex free and may itself call
    // Post without deadlock.
    batch.swap(pending_);
  }
  for (auto& work : batch) work();
  return batch.size();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

MainThreadQueue& MainThread() {
  static MainThreadQueue queue;
  return queue;
}

}  // namespace engine
