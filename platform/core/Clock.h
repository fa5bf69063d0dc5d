#pragma once
#include <chrono>

namespace engine {

// Supplies the time of each frame: a real clock in the app, a fixed-step one in
// tests and headless runs so that every run can be replayed exactly.
class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of each frame; returns seconds since start-up.
  virtual double BeginFrame() = 0;
  // Seconds since start-up now (for real time read mid-frame).
  virtual double Now() const = 0;
};

class FixedStepClock : public Clock {
 public:
  explicit FixedStepClock(double stepSeconds = 1.0 / 60.0) : step_(stepSeconds) {}
  double BeginFrame() override { return now_ += step_; }
  double Now() const override { return now_; }
  double step() const { return step_; }

 private:
  double step_;
  double now_ = 0;
};

class RealClock : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double BeginFrame() override { return Now(); }
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
