/*
 * Merges keyboard, controller and on-screen controls into one driving command. The on-screen part
 * is a single static request stamped with a frame number: ThisFrame clears it when the stamp is
 * old and hands it out for writing, and Read returns it only while the stamp is current. A control
 * therefore has to update before the command is read in the same frame for its press to count.
 */
#include "platform/vehicle/PlayerDriving.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Time.h"

#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

// Compares sizes but keeps the sign: -0.8 against 0.5 gives -0.8. On a tie the first argument
// wins.
float Furthest(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

namespace {
struct Stamped {
  OnScreenDriving request;
  // The largest value means no frame yet, so a new or reset record is not taken for the current
  // frame's.
  std::uint64_t frame = ~std::uint64_t{0};
};
Stamped& Latest() {
  static Stamped s;
  return s;
}
}  // namespace

OnScreenDriving& OnScreenDriving::ThisFrame() {
  Stamped& s = Latest();
  if (s.frame != Time::frameCount()) {
    s.request = {};
    s.frame = Time::frameCount();
  }
  return s.request;
}

OnScreenDriving OnScreenDriving::Read() {
  const Stamped& s = Latest();
  return s.frame == Time::frameCount() ? s.request : OnScreenDriving{};
}

void OnScreenDriving::Reset() { Latest() = {}; }

DriveCommand ReadPlayerDriveCommand() {
  DriveCommand c;
  c.throttle = (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) ? 1.0f : 0.0f;
  c.brake = (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) ? 1.0f : 0.0f;
  c.steer = Input::GetAxis("Horizontal");
  c.handbrake = Input::GetKey(KeyCode::Space);

  const ControllerState pad = GameControllers::State();
  c.throttle = std::max(c.throttle, pad.rightTrigger);
  c.brake = std::max(c.brake, pad.leftTrigger);
  c.steer = Furthest(c.steer, pad.leftStickX);
  c.handbrake = c.handbrake || pad.handbrakeButton;

  const OnScreenDriving screen = OnScreenDriving::Read();
  c.throttle = std::max(c.throttle, screen.throttle);
  c.brake = std::max(c.brake, screen.brake);
  c.steer = std::clamp(Furthest(c.steer, screen.steer), -1.0f, 1.0f);
  c.handbrake = c.handbrake || screen.handbrake;
  return c;
}

}  // namespace engine
