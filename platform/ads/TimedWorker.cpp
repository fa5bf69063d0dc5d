/*
 * Keeps a queue of timed tasks and runs the due ones in step with the caller's clock. With a
 * thread, Advance raises requested_ and sleeps until Run has brought finished_ up to that number;
 * without one it calls RunDue itself. The queue, the clock and both counters are shared under
 * mutex_.
 */
#include "platform/ads/TimedWorker.h"

#include <utility>

#include "build_settings.h"

namespace engine::ads {

TimedWorker::TimedWorker() : caller_(std::this_thread::get_id()) {
  if constexpr (build_settings::kThreads) thread_ = std::thread([this] { Run(); });
}

TimedWorker::~TimedWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::thread::id TimedWorker::ThreadId() const { return thread_.joinable() ? thread_.get_id() : caller_; }

void TimedWorker::Schedule(double due, std::function<void()> task) {
  std::lock_guard lock(mutex_);
  tasks_.push({due, nextOrder_++, std::move(task)});
}

void TimedWorker::Advance(double now) {
  std::unique_lock lock(mutex_);
  if (now > now_) now_ = now;
  if (!thread_.joinable()) {
    RunDue(lock);
    return;
  }
  std::uint64_t ticket = ++requested_;
  wake_.notify_all();
  done_.wait(lock, [&] { return finished_ >= ticket; });
}

void TimedWorker::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || finished_ < requested_; });
    if (stop_) return;
    // Taken before RunDue, which gives up the lock: an Advance arriving meanwhile raises
    // requested_ past this ticket and gets another round.
    std::uint64_t ticket = requested_;
    RunDue(lock);
    finished_ = ticket;
    done_.notify_all();
  }
}

// Runs every task due by now_, the lock released while each one runs.
void TimedWorker::RunDue(std::unique_lock<std::mutex>& lock) {
  while (!tasks_.empty() && tasks_.top().due <= now_) {
    auto work = std::move(const_cast<Task&>(tasks_.top()).work);
    tasks_.pop();
    // A task may call Schedule, which takes this same non-recursive mutex.
    lock.unlock();
    work();
    lock.lock();
  }
}

}  // namespace engine::ads
