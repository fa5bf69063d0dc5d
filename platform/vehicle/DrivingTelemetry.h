#pragma once
#include "platform/core/GameObject.h"

namespace engine {

template <class T>
class TypeBuilder;

// Writes a line about the Vehicle on its object to the debug log every `interval` seconds:
// "telemetry: <name> at (x, y, z) <speed> km/h gear <g> <rpm> rpm <wheels> wheels down, steer <s>
// throttle <t> brake <b>" (the driving command last applied: steer -1..1, pedals 0..1).
// For feeling out a vehicle's handling, and for tests that watch a real window drive.
class DrivingTelemetry : public Component {
 public:
  float interval = 0.5f;
  static void Describe(TypeBuilder<DrivingTelemetry>& t);
  void Start() override;
  void Report();
};

}  // namespace engine
