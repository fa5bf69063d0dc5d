#pragma once
#include "platform/vehicle/DriveCommand.h"
#include "platform/vehicle/SteeringMode.h"

namespace engine {

class Engine;

// What the on-screen controls report in a frame, each adding its part as it updates; the
// controls step reads it once and starts the next frame from nothing. Every steering control
// reports in every mode; the mode picks which one steers.
struct OnScreenControls {
  float throttle = 0;  // the gas pedal, 0..1
  float brake = 0;     // the brake pedal, 0..1
  bool handbrake = false;
  bool horn = false;
  bool reset = false;
  float arrows = 0;  // the left and right arrows, -1..1
  float wheel = 0;   // the steering wheel, -1..1
  float tilt = 0;    // the phone's tilt (or the mouse across the screen), -1..1
};

// The player's controls, one set per engine: the chosen steering mode, what the on-screen
// controls report this frame, and the frame's DriveCommand.
//
// The controls step runs once a frame in the Controls slot, after every Update: it assembles
// the command from the keyboard (arrows or WASD, space for the handbrake, H for the horn,
// Backspace or R to put the vehicle back on the road), the
// first game controller and the on-screen controls of the chosen mode (pedals take the
// strongest source, steering the one pushed furthest), then hands it to every active vehicle
// that readPlayerInput. The vehicles read neither input nor the store.
class DriveControls {
 public:
  // The current engine's controls.
  static DriveControls& Current();

  SteeringMode steeringMode() const { return mode_; }
  void SetSteeringMode(SteeringMode mode) { mode_ = mode; }

  // This frame's report, for the on-screen controls to add to.
  OnScreenControls& onScreen() { return onScreen_; }
  // The command of the last controls step.
  const DriveCommand& command() const { return command_; }

  // The controls step (the Controls slot, from the engine's set-up): assembles the frame's command and hands it to the player's vehicles.
  void Step();

 private:
  DriveCommand Assemble() const;

  SteeringMode mode_ = SteeringMode::Arrows;
  OnScreenControls onScreen_;
  DriveCommand command_;
};

}  // namespace engine
