#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine::ads {

// A background thread with a queue of tasks due at given times of a clock that its owner drives.
// Advance(now) lets the thread run every task due at or before `now`, in order of due time (then
// of scheduling), and returns once they have all run, so what they hand to the main thread is
// there before the next frame, whatever the thread timing. Tasks run on the worker thread only;
// in a build without threads (build_settings::kThreads) Advance runs them itself, in the same
// order, on the thread that calls it.
class TimedWorker {
 public:
  TimedWorker();
  ~TimedWorker();
  TimedWorker(const TimedWorker&) = delete;
  TimedWorker& operator=(const TimedWorker&) = delete;

  // Any thread. A task scheduled by a running task with a due time not after the current clock
  // runs within the same Advance.
  void Schedule(double due, std::function<void()> task);
  // Not from a task.
  void Advance(double now);
  // The thread the tasks run on.
  std::thread::id ThreadId() const;

 private:
  struct Task {
    double due;
    std::uint64_t order;
    std::function<void()> work;
  };
  struct Later {
    bool operator()(const Task& a, const Task& b) const {
      return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
  };

  void Run();
  void RunDue(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::priority_queue<Task, std::vector<Task>, Later> tasks_;
  std::uint64_t nextOrder_ = 0;
  double now_ = 0;
  std::uint64_t requested_ = 0;  // Advance calls made
  std::uint64_t finished_ = 0;   // Advance calls the thread has worked off
  bool stop_ = false;
  std::thread::id caller_;  // without threads: the thread that made the worker
  std::thread thread_;
};

}  // namespace engine::ads
