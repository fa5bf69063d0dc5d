#pragma once
#include "gameplay/RouteGoal.h"
#include "platform/core/TypeBuilder.h"

// Keeps the chase camera out of the level's props: a tree's crown, a bush or a cactus's arms have
// no collider for the camera's line of sight to meet, so the camera went into them. Once a level
// is active, each drawn part of its props (the objects under its "Props") is handed to the
// DrivingCamera on this object as an upright cylinder round its mesh.
class CameraClearOfProps : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<CameraClearOfProps>& t);
  void Update() override;

 private:
  RouteGoal route_;
  const engine::GameObject* measured_ = nullptr;  // the level root the camera was given props of
};
