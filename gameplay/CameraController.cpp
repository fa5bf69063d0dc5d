#include "gameplay/CameraController.h"

#include <algorithm>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

void CameraController::Describe(engine::TypeBuilder<CameraController>& t) {
  t.Field("_lerpRate", &CameraController::_lerpRate);
}

// The event is static and may outlive the engine that made this component, so the handler
// checks through a handle that this component still exists before it calls in.
void CameraController::Start() {
  engine::Ref<CameraController> self(this);
  subscription_ = InputManager::AddMouseMoved([self, raw = this](float x, float y) {
    if (self.Get() == raw) raw->Rotate(x, y);
  });
}

void CameraController::OnDestroy() {
  if (subscription_) InputManager::RemoveMouseMoved(subscription_);
  subscription_ = 0;
}

void CameraController::Rotate(float /*xMovement*/, float yMovement) { _yYRotation += yMovement; }

// The pending turn moves towards 0 by the clamped rate (it keeps its sign, so the object never
// turns back), and the object turns by what remains: a drag of d turns it d * (1 - t) / t in all.
// A rate of 0 is no damping: the object turns by the drag at once and nothing stays pending, where
// a pending turn that never decayed would spin it for ever. Adding to the world yaw is a turn about
// the world's up axis applied before the object's own rotation.
void CameraController::Update() {
  const float t = std::clamp(_lerpRate, 0.0f, 1.0f);
  float turn = 0;
  if (t == 0) {
    std::swap(turn, _yYRotation);
  } else {
    _yYRotation = _yYRotation + (0.0f - _yYRotation) * t;
    turn = _yYRotation;
  }
  if (turn == 0) return;
  engine::Transform& tr = transform();
  tr.SetRotation(engine::Quaternion::AngleAxis(-turn, {0, 1, 0}) * tr.rotation());
}
