#pragma once
#include "platform/vehicle/Vehicle.h"

namespace engine {

// What the on-screen driving controls ask for this frame; each control writes its part
// when it updates, and the frame's end clears it.
struct OnScreenDriving {
  float steer = 0;
  float throttle = 0;
  float brake = 0;
  bool handbrake = false;
  static OnScreenDriving& Current();
};

// The player's driving command, from every source at once: the keyboard (arrows or WASD,
// space for the handbrake), a game controller, and the on-screen controls of the chosen
// mode. Pedals take the strongest source, steering the one pushed furthest.
DriveCommand ReadPlayerDriveCommand();

}  // namespace engine
