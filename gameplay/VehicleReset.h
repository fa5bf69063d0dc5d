#pragma once
#include "gameplay/RouteProgress.h"
#include "platform/core/TypeBuilder.h"

// Puts a stuck vehicle back on the road: on the level's route at the point it last reached,
// upright on the ground as it lies there, facing along the road and at rest. The player asks for it (the HUD's reset control,
// bound to PutBack; Backspace or R; a controller's Y button: the reset of the vehicle's
// command), and it happens by itself once the vehicle has lain on its side, roof or nose for
// `stuckSeconds`, or has stayed within `stillMetres` of one place for `stuckSeconds` while the
// player pressed a pedal. It works only while the HUD shows (not paused, the level not over).
// The countdown runs on, so a reset costs time. The vehicle is never put past a checkpoint it
// has not passed: at most `clearOfGoal` metres short of it. In a level without a route nothing
// happens, and the vehicle's own self-righting in place is left as it is; with a route, that
// waits until after this one would have acted.
class VehicleReset : public engine::Component {
 public:
  float stuckSeconds = 3;
  float stillMetres = 1.5f;
  float clearOfGoal = 8;
  float lift = 1;  // metres over the ground the vehicle is dropped from

  static void Describe(engine::TypeBuilder<VehicleReset>& t);
  void Update() override;
  void PutBack();

  // How many times the vehicle has been put back in this level.
  int resets() const { return resets_; }

 private:
  engine::GameObject* Vehicle() const;

  RouteProgress progress_;
  float lyingFor_ = 0;
  float stillFor_ = 0;
  engine::Vector3 stillAt_;
  bool resetHeld_ = false;
  int resets_ = 0;
  const engine::GameObject* tuned_ = nullptr;  // the vehicle whose own self-righting was put off
};
