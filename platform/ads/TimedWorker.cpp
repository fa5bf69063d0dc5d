/*
 * Runs timed tasks on one thread, which sleeps until Advance raises the request count and then
 * reports that count as finished to release the caller.
 */
#include "platform/ads/TimedWorker.h"

#include <utility>

namespace engine::ads {

TimedWorker::TimedWorker() : thread_([this] { Run(); }) {}

TimedWorker::~TimedWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TimedWorker::Schedule(double due, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push({due, nextOrder_++, std::move(task)});
}

void TimedWorker::Advance(double now) {
  std::unique_lock lock(mutex_);
  if (now > now_) now_ = now;
  std::uint64_t ticket = ++requested_;
  wake_.notify_all();
  done_.wait(lock, [&] { return finished_ >= ticket; });
}

void TimedWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || finished_ < requested_; });
    if (stop_) return;
    std::uint64_t ticket = requested_;
    while (!tasks_.empty() && tasks_.top().due <= now_) {
      // top() is const, so the cast is needed to move the work out. The heap orders by due and
      // order, which the move leaves intact.
      auto work = std::move(const_cast<Task&>(tasks_.top()).work);
      tasks_.pop();
      // Unlocked while the task runs, so that it can call Schedule without deadlock.
      lock.unlock();
      work();
      lock.lock();
    }
    finished_ = ticket;
    done_.notify_all();
  }
}

}  // namespace engine::ads
