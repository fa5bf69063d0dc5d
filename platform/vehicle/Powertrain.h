#pragma once
#include <vector>

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

namespace engine {

// The engine, gearbox and final drive of a vehicle, without the physics: what torque
// reaches the driven wheels for a throttle at a wheel speed.
//
// `torqueCurve` points are (rpm, share of maxTorque), in rising rpm; between points the
// share is interpolated, beyond the ends it holds. `gears` are the forward ratios, first
// to last; one ratio is a single reduction. Automatic shifting goes up at shiftUpRpm and
// down at shiftDownRpm. Above topSpeed (km/h) no drive reaches the wheels.
struct Powertrain {
  float maxTorque = 400;  // N m at the engine
  std::vector<Vector2> torqueCurve{{1000, 0.7f}, {3500, 1.0f}, {6000, 0.8f}};
  float idleRpm = 900;
  float maxRpm = 6500;
  std::vector<float> gears{3.2f, 2.1f, 1.5f, 1.1f, 0.85f};
  float reverseGear = 3.0f;
  float finalDrive = 3.7f;
  float shiftUpRpm = 5600;
  float shiftDownRpm = 2600;
  float topSpeed = 140;        // km/h forwards
  float reverseTopSpeed = 30;  // km/h backwards

  static void Describe(FieldsBuilder<Powertrain>& b);

  float TorqueShare(float rpm) const;
};

// The running state of a powertrain: gear and rpm, stepped with the wheel speed.
class Gearbox {
 public:
  // Wheel torque (N m, summed over the driven wheels, negative backwards) for `throttle`
  // (0..1) with the driven wheels turning at `wheelSpeed` (rad/s, + forwards), in reverse
  // or not. Shifts automatically first.
  float Drive(const Powertrain& p, float throttle, float wheelSpeed, float forwardSpeed, bool reverse);
  int gear() const { return gear_; }  // 1-based forward gear; -1 in reverse
  float rpm() const { return rpm_; }

 private:
  int gear_ = 1;
  float rpm_ = 0;
};

}  // namespace engine
