#pragma once
#include <chrono>
#include <functional>
#include <thread>

// How long a test waits for something outside its own frames (a worker thread, another process,
// a server) before it gives up: long enough for a loaded 2-core machine under a sanitizer.
inline constexpr std::chrono::seconds kPatience{60};

// Polls `done` until it holds (true) or `timeout` of real time has passed (false). The test
// waits for the state it needs; the time-out only stops a test that would hang.
inline bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience,
                      std::chrono::microseconds poll = std::chrono::milliseconds(2)) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(poll);
  }
  return true;
}
