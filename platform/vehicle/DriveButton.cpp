/*
 * Turns fingers resting on an on-screen control into this frame's driving request. Each Update
 * works out afresh whether the control is held and, if so, writes its action into the shared
 * OnScreenControls, which the later controls step reads and clears.
 */
#include "platform/vehicle/DriveButton.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/input/Input.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/SteeringMode.h"

namespace engine {

void DriveButton::Describe(TypeBuilder<DriveButton>& t) { t.Field("action", &DriveButton::action); }

void DriveButton::Update() {
  held_ = false;
  const RectLayout* rect = GetComponent<RectLayout>();
  if (!rect || UiInput::blocked()) return;
  for (const Input::Pointer& p : Input::pointers())
    if (ScreenPointInside(*rect, p.position)) held_ = true;
  if (!held_) return;
  OnScreenControls& d = DriveControls::Current().onScreen();
  switch (action) {
    case Action::Gas: d.throttle = 1; break;
    case Action::Brake: d.brake = 1; break;
    case Action::Handbrake: d.handbrake = true; break;
    // Adding instead of assigning lets opposite arrows cancel: 0 - 1 = -1, then -1 + 1 = 0.
    case Action::Left: d.arrows = std::max(-1.0f, d.arrows - 1); break;
    case Action::Right: d.arrows = std::min(1.0f, d.arrows + 1); break;
  }
}

}  // namespace engine
