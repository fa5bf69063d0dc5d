#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

// Where a vehicle was at one moment of a run.
struct RunSample {
  Vector3 position;
  Quaternion rotation;
};

// A run's path sampled at a fixed interval: sample i is the vehicle at i * interval seconds after
// the start. Stored as a blob of 20 bytes a sample (the position as three floats, the rotation as
// four 16-bit fractions), so a two-minute run at four samples a second is under 10 KB.
struct RunPath {
  float interval = 0.25f;
  std::vector<RunSample> samples;

  // The vehicle at `seconds` after the start: between two samples, the position is interpolated
  // linearly and the rotation spherically; before the first and after the last, that sample.
  std::optional<RunSample> At(float seconds) const;
  float Duration() const {
    return samples.empty() ? 0.0f : interval * static_cast<float>(samples.size() - 1);
  }

  std::string Encode() const;
  // Nothing when the bytes are not a path this code wrote.
  static std::optional<RunPath> Decode(const std::string& bytes);
};

// A completed run: its time in seconds, its path and the seconds into the run at which it passed
// each checkpoint before the finish, in order (none for runs kept before checkpoint times were).
struct BestRun {
  float time = 0.0f;
  RunPath path;
  std::vector<float> checkpoints;
};

// Checkpoint times as stored: four bytes a time. Nothing when the bytes are not times this code
// wrote (a length that is not a multiple of four, a time below zero, not finite or before the last).
std::string EncodeCheckpointTimes(const std::vector<float>& times);
std::optional<std::vector<float>> DecodeCheckpointTimes(const std::string& bytes);

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

}  // namespace engine
