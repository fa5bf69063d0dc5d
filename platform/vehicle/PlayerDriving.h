#pragma once
#include "platform/vehicle/Vehicle.h"

namespace engine {

// What the on-screen driving controls ask for this frame; each control adds its part when
// it updates. A new frame starts from nothing.
struct OnScreenDriving {
  float steer = 0;
  float throttle = 0;
  float brake = 0;
  bool handbrake = false;
  // This frame's request, for the controls to write.
  static OnScreenDriving& ThisFrame();
  // This frame's request as the vehicles read it: nothing when no control wrote this frame.
  static OnScreenDriving Read();
  static void Reset();
};

// The player's driving command, from every source at once: the keyboard (arrows or WASD,
// space for the handbrake), a game controller, and the on-screen controls of the chosen
// mode. Pedals take the strongest source, steering the one pushed furthest.
DriveCommand ReadPlayerDriveCommand();

}  // namespace engine
