#pragma once
#include "gameplay/InputManager.h"
#include "platform/core/TypeBuilder.h"

// Turns its object about the world's vertical axis by the horizontal pointer drags that
// InputManager reports, smoothed: each frame the pending turn decays by the damping factor and
// the object turns by what is left, so a drag eases out. With a damping factor of 0 it turns by
// the drag at once.
class CameraController : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CameraController>& t);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Rotate(float xMovement, float yMovement);

  float _lerpRate = 0;    // damping factor per frame, used clamped to 0..1
  float _yYRotation = 0;  // pending turn about the vertical axis, degrees
  InputManager::SubscriptionId subscription_ = 0;
};
