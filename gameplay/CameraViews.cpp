/*
 * Restores the saved camera view at the start and steps to the next one on a key press or a call
 * to CycleView, saving each new choice.
 */
#include "gameplay/CameraViews.h"

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/DrivingCamera.h"

namespace {

using View = engine::DrivingCamera::View;

// A stored number outside the views is the near chase.
View StoredView() {
  const int n = Prefs::GetInt(PrefsKeys::CameraView, 0);
  return n >= 0 && n < engine::DrivingCamera::kViewCount ? static_cast<View>(n) : View::NearChase;
}

}  // namespace

void CameraViews::Describe(engine::TypeBuilder<CameraViews>& t) { t.Op("CycleView", &CameraViews::CycleView); }

void CameraViews::Start() {
  if (auto* camera = GetComponent<engine::DrivingCamera>()) camera->SetView(StoredView());
}

void CameraViews::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::C) && !engine::UiInput::blocked()) CycleView();
}

void CameraViews::CycleView() {
  auto* camera = GetComponent<engine::DrivingCamera>();
  if (!camera) return;
  // The remainder wraps the last view to the first: with three views, 2 becomes (2 + 1) % 3 = 0.
  const int next = (static_cast<int>(camera->view()) + 1) % engine::DrivingCamera::kViewCount;
  camera->SetView(static_cast<View>(next));
  // StoredView casts this number back to a View, so reordering the views would change what saved
  // choices mean.
  Prefs::SetInt(PrefsKeys::CameraView, next);
}
