/*
 * Merges keyboard, game controller and on-screen input into one DriveCommand a frame and hands it
 * to the vehicles that take player input. Step calls Assemble, which starts from the keyboard and
 * folds in the other two sources in turn. The on-screen report is shared with the controls that
 * write it, so they must update before Step.
 */
#include "platform/vehicle/DriveControls.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {
namespace {

// Compares size but keeps the sign: -0.8 against 0.5 gives -0.8. On a tie `a` wins, so the source
// merged earlier keeps the steering.
float Furthest(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

bool IsVehicle(const Component* c) { return dynamic_cast<const Vehicle*>(c) != nullptr; }

}  // namespace

DriveControls& DriveControls::Current() { return Engine::CurrentPart<DriveControls>(); }

DriveCommand DriveControls::Assemble() const {
  DriveCommand c;
  c.throttle = (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) ? 1.0f : 0.0f;
  c.brake = (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) ? 1.0f : 0.0f;
  c.steer = Input::GetAxis("Horizontal");
  c.handbrake = Input::GetKey(KeyCode::Space);
  c.horn = Input::GetKey(KeyCode::H);
  // A tap that goes down and up between two frames is never seen held, only pressed.
  const auto heldOrTapped = [](KeyCode k) { return Input::GetKey(k) || Input::GetKeyDown(k); };
  c.reset = heldOrTapped(KeyCode::Backspace) || heldOrTapped(KeyCode::R);

  const ControllerState pad = GameControllers::State();
  c.throttle = std::max(c.throttle, pad.rightTrigger);
  c.brake = std::max(c.brake, pad.leftTrigger);
  c.steer = Furthest(c.steer, pad.leftStickX);
  c.handbrake = c.handbrake || pad.handbrakeButton;
  c.reset = c.reset || pad.resetButton;

  const OnScreenControls& screen = onScreen_;
  const float screenSteer = mode_ == SteeringMode::Arrows     ? screen.arrows
                            : mode_ == SteeringMode::Steering ? screen.wheel
                                                              : screen.tilt;
  c.throttle = std::max(c.throttle, screen.throttle);
  c.brake = std::max(c.brake, screen.brake);
  c.steer = std::clamp(Furthest(c.steer, screenSteer), -1.0f, 1.0f);
  c.handbrake = c.handbrake || screen.handbrake;
  c.horn = c.horn || screen.horn;
  c.reset = c.reset || screen.reset;
  return c;
}

void DriveControls::Step() {
  command_ = Assemble();
  // Cleared only after Assemble has read it. Held controls write again next frame; without this a
  // released pedal would stay at 1.
  onScreen_ = {};
  if (Engine* engine = Engine::Current())
    engine->ForEachActive(typeid(Vehicle), IsVehicle, [this](Component& c) {
      auto& vehicle = static_cast<Vehicle&>(c);
      // A vehicle without readPlayerInput is passed over, so a command given to it by a script is
      // not overwritten here.
      if (vehicle.readPlayerInput && vehicle.isActiveAndEnabled()) vehicle.SetCommand(command_);
    });
}

}  // namespace engine
