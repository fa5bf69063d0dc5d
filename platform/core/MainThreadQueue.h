#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
// This is the only place where the game's threads meet; everything else runs on the main thread.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs everything posted before the call; work posted while draining waits for the next drain.
  size_t Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

// The queue of the running engine. Valid from the engine's construction on.
MainThreadQueue& MainThread();

}  // namespace engine
