#pragma once
#include <cstdint>

namespace engine {

// The running engine's time, sampled once per frame: every component sees the
// same values within a frame.
class Time {
 public:
  // Game time: scaled by the time scale, each frame's share capped at maximumDeltaTime.
  // Inside FixedUpdate, deltaTime reads the fixed step.
  static float deltaTime();
  static float fixedDeltaTime();
  static double time();
  static float timeScale();
  static void SetTimeScale(float scale);
  // Real time, unaffected by the time scale.
  static float unscaledDeltaTime();
  static double realtimeSinceStartup();  // read live, not per frame
  static std::uint64_t frameCount();
};

struct TimeState {
  double gameTime = 0;
  double realTime = 0;  // at the start of the current frame
  float deltaTime = 0;
  float fixedDeltaTime = 1.0f / 60.0f;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  std::uint64_t frameCount = 0;
};

}  // namespace engine
