/*
 * Works out one steering value from -1 to 1 each frame, from the direction of gravity when there
 * is an accelerometer reading and otherwise from the mouse, and adds it to the shared on-screen
 * tilt.
 */
#include "platform/vehicle/TiltSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TypeBuilder.h"
#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DriveControls.h"

namespace engine {

void TiltSteering::Describe(TypeBuilder<TiltSteering>& t) {
  t.Field("fullTilt", &TiltSteering::fullTilt).Field("deadZone", &TiltSteering::deadZone);
}

void TiltSteering::Update() {
  steer_ = 0;
  if (auto a = GameControllers::Acceleration()) {
    // In landscape the long side of the screen is the device's y: gravity along it is the tilt.
    float g = std::sqrt(a->x * a->x + a->y * a->y + a->z * a->z);
    // A reading this close to zero has no usable direction, so the steering stays 0.
    if (g > 1e-3f) {
      float tilt = std::asin(std::clamp(-a->y / g, -1.0f, 1.0f)) * 57.2957795f;
      float beyond = std::max(0.0f, std::fabs(tilt) - deadZone);
      // With the defaults, a tilt of 16.5 degrees is 13.5 past the dead zone out of 27: half lock.
      steer_ = std::copysign(std::clamp(beyond / std::max(1.0f, fullTilt - deadZone), 0.0f, 1.0f), tilt);
    }
  } else {
    float width = static_cast<float>(Canvas::screenWidth());
    if (width > 0) steer_ = std::clamp(Input::mousePosition().x / width * 2 - 1, -1.0f, 1.0f);
  }
  OnScreenControls& d = DriveControls::Current().onScreen();
  d.tilt = std::clamp(d.tilt + steer_, -1.0f, 1.0f);
}

}  // namespace engine
