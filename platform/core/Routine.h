#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for before its next step.
struct RoutineWait {
  enum class Kind { NextFrame, GameSeconds, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0;  // duration, turned into a wake-up time when the routine suspends
  std::function<bool()> condition;
};

// The return type of a timed step sequence:
//
//   Routine Blink() { co_await Wait(5); Activate(); }
//   StartRoutine(Blink());
//
// A Routine owns its coroutine frame until it is handed to StartRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await one of these inside a Routine.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; frozen while the time scale is 0).
inline RoutineAwaiter Wait(double seconds) { return {{RoutineWait::Kind::GameSeconds, seconds, {}}}; }
// Resumes in the next frame.
inline RoutineAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
// Resumes in the first frame in which the condition holds. The condition is a named object:
//   auto loaded = [this] { return ready; };
//   co_await WaitUntil(loaded);
// g++ 12 destroys a lambda temporary inside a co_await expression twice (its captures are
// freed under the waiting routine), so temporaries are refused at compile time.
template <class F>
RoutineAwaiter WaitUntil(F& condition) {
  return {{RoutineWait::Kind::Until, 0, std::function<bool()>(condition)}};
}

}  // namespace engine
