#pragma once
#include <optional>

#include "platform/core/Math.h"

namespace engine {

// The first connected game controller, as the driving input reads it.
struct ControllerState {
  bool connected = false;
  float leftStickX = 0;          // -1 left .. 1 right, after the dead zone
  float leftTrigger = 0;         // 0..1
  float rightTrigger = 0;        // 0..1
  bool handbrakeButton = false;  // the south face button (A / cross)
  bool resetButton = false;      // the north face button (Y / triangle): put the vehicle back on the road
};

// Game controllers (through SDL's game-controller API) and the device's accelerometer
// (SDL's sensor API), as the current engine holds them. The window runner feeds their events;
// tests feed values directly.
class GameControllers {
 public:
  enum class Axis { LeftX, LeftY, LeftTrigger, RightTrigger };
  static constexpr float kDeadZone = 0.12f;

  static ControllerState State();
  static void FeedConnected(bool connected);
  // Raw axis value: sticks -1..1, triggers 0..1.
  static void FeedAxis(Axis axis, float value);
  static void FeedHandbrakeButton(bool down);
  static void FeedResetButton(bool down);

  // The accelerometer's last reading in m/s^2, in the device's axes (SDL's convention:
  // x to the right of the screen held in its natural orientation, y up it, z out of it);
  // none on a device without one.
  static std::optional<Vector3> Acceleration();
  static void FeedAcceleration(Vector3 metresPerSecondSquared);

  static void Reset();
};

}  // namespace engine
