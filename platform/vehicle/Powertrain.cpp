/*
 * Works out the drive torque for a throttle and a wheel speed. Drive picks the gear, derives the
 * engine speed from the wheels, scales the torque through TorqueShare, then applies the rev
 * limiter and the speed limit. The gear and the rpm stay in the Gearbox between calls, and the
 * next shift starts from that gear.
 */
#include "platform/vehicle/Powertrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Powertrain::Describe(FieldsBuilder<Powertrain>& b) {
  b.Field("maxTorque", &Powertrain::maxTorque)
      .Field("torqueCurve", &Powertrain::torqueCurve)
      .Field("idleRpm", &Powertrain::idleRpm)
      .Field("maxRpm", &Powertrain::maxRpm)
      .Field("gears", &Powertrain::gears)
      .Field("reverseGear", &Powertrain::reverseGear)
      .Field("finalDrive", &Powertrain::finalDrive)
      .Field("shiftUpRpm", &Powertrain::shiftUpRpm)
      .Field("shiftDownRpm", &Powertrain::shiftDownRpm)
      .Field("topSpeed", &Powertrain::topSpeed)
      .Field("reverseTopSpeed", &Powertrain::reverseTopSpeed);
}

// Linear between the curve's points and flat outside them; the points must be in rising x. With
// (1000, 0.5) and (3000, 1), 2000 rpm gives 0.75. An empty curve gives 1.
float Powertrain::TorqueShare(float rpm) const {
  if (torqueCurve.empty()) return 1;
  if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
  for (size_t i = 1; i < torqueCurve.size(); ++i) {
    const Vector2 a = torqueCurve[i - 1], b = torqueCurve[i];
    if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
  }
  return torqueCurve.back().y;
}

float Gearbox::Drive(const Powertrain& p, float throttle, float wheelSpeed, float forwardSpeed,
                     bool reverse) {
  constexpr float kRadPerSecToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);
  const int forwardGears = std::max<int>(1, static_cast<int>(p.gears.size()));
  auto ratio = [&](int gear) {
    if (gear < 0) return p.reverseGear * p.finalDrive;
    // Gears count from 1 and the vector from 0; an empty vector acts as one gear of ratio 1.
    return (p.gears.empty() ? 1.0f : p.gears[static_cast<size_t>(gear - 1)]) * p.finalDrive;
  };
  if (reverse) {
    gear_ = -1;
  } else {
    if (gear_ < 1) gear_ = 1;
    gear_ = std::min(gear_, forwardGears);
    // At most one shift a step, each way, so the box never hunts within a step.
    float engineRpm = std::fabs(wheelSpeed) * ratio(gear_) * kRadPerSecToRpm;
    // A downshift is judged by the rpm the lower gear would turn at, so shiftDownRpm must not
    // exceed shiftUpRpm, or the box would shift back and forth between steps.
    if (engineRpm > p.shiftUpRpm && gear_ < forwardGears)
      ++gear_;
    else if (gear_ > 1 && std::fabs(wheelSpeed) * ratio(gear_ - 1) * kRadPerSecToRpm < p.shiftDownRpm)
      --gear_;
  }
  const float r = ratio(gear_);
  const float wheelRpm = std::fabs(wheelSpeed) * r * kRadPerSecToRpm;
  // Slipping clutch at low speed: the engine turns at least at idle, rising with throttle.
  rpm_ = std::clamp(std::max(wheelRpm, p.idleRpm + throttle * (p.shiftDownRpm - p.idleRpm) * 0.5f), p.idleRpm,
                    p.maxRpm);
  float torque = p.maxTorque * p.TorqueShare(rpm_) * std::clamp(throttle, 0.0f, 1.0f) * r;
  if (wheelRpm >= p.maxRpm) torque = 0;  // the rev limiter
  // The speed limit fades the drive over its last 3 %.
  const float limit = (reverse ? p.reverseTopSpeed : p.topSpeed) / 3.6f;
  const float speed = reverse ? -forwardSpeed : forwardSpeed;
  // With a limit of 50 m/s the fade begins about 1.5 m/s below it and reaches 0 at the limit.
  torque *= std::clamp((limit - speed) / (0.03f * limit + 1e-3f), 0.0f, 1.0f);
  return reverse ? -torque : torque;
}

}  // namespace engine
