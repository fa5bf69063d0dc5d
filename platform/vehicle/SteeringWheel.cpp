/*
 * Turns a finger's drag round the wheel's centre into an angle and adds that angle's share of full
 * lock to the on-screen steering. Each update looks for the held finger first, then for a new one,
 * then turns or springs back, so a lift and a fresh touch can both be handled in one frame.
 */
#include "platform/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/SteeringMode.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 57.2957795f;

// Clockwise bearing (degrees) of a canvas point round a centre, canvas y up.
float Bearing(Vector2 centre, Vector2 p) { return std::atan2(p.x - centre.x, p.y - centre.y) * kRadToDeg; }

}  // namespace

void SteeringWheel::Describe(TypeBuilder<SteeringWheel>& t) {
  t.Field("maxAngle", &SteeringWheel::maxAngle).Field("returnSpeed", &SteeringWheel::returnSpeed);
}

void SteeringWheel::OnDisable() {
  holding_ = false;
  angle_ = 0;
  transform().SetLocalEulerAngles({0, 0, 0});
}

void SteeringWheel::Update() {
  const RectLayout* rect = GetComponent<RectLayout>();
  if (!rect) return;
  const Rect r = rect->WorldRect();
  const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  const auto pointers = Input::pointers();
  const Input::Pointer* mine = nullptr;
  for (const auto& p : pointers)
    if (holding_ && p.id == finger_) mine = &p;
  if (!mine && holding_) holding_ = false;  // lifted
  // Blocked input only stops a new grab; a finger already holding the wheel keeps turning it.
  if (!holding_ && !UiInput::blocked())
    for (const auto& p : pointers)
      if (ScreenPointInside(*rect, p.position)) {
        holding_ = true;
        finger_ = p.id;
        lastBearing_ = Bearing(centre, *ScreenToCanvasOf(*rect, p.position));
        mine = &p;
        break;
      }
  if (holding_ && mine) {
    float bearing = Bearing(centre, *ScreenToCanvasOf(*rect, mine->position));
    float turn = bearing - lastBearing_;
    // Bearings jump between 180 and -180 straight below the centre: from 170 to -170 the raw turn
    // is -340, which becomes 20.
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    lastBearing_ = bearing;
    // Turn beyond full lock is dropped, not stored, so dragging back unwinds the wheel at once.
    angle_ = std::clamp(angle_ + turn, -maxAngle, maxAngle);
  } else {
    float back = returnSpeed * Time::deltaTime();
    angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
  }
  transform().SetLocalEulerAngles({0, 0, -angle_});
  if (maxAngle > 0) {
    OnScreenControls& d = DriveControls::Current().onScreen();
    d.wheel = std::clamp(d.wheel + angle_ / maxAngle, -1.0f, 1.0f);
  }
}

}  // namespace engine
