#pragma once

namespace engine {

// What the driver asks of a vehicle: built once a frame by the player's controls (DriveControls)
// or by a script (the autopilot, a tool), and handed to the vehicle with Vehicle::SetCommand.
struct DriveCommand {
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1: brakes, and reverses once stopped
  float steer = 0;     // -1 left .. 1 right
  bool handbrake = false;
  bool horn = false;   // the horn is held
  bool reset = false;  // the player asks for the vehicle to be put back on the road
};

}  // namespace engine
