#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// Carries its object round a vertical axis through `centre` at `radius` metres and `height`
// metres above the centre, turning `degreesPerSecond` of game time, and keeps it facing
// `lookAt` (the world viewer's slowly circling camera).
class OrbitMotion : public Component {
 public:
  Vector3 centre;
  Vector3 lookAt;
  float radius = 60;
  float height = 30;
  float degreesPerSecond = 6;
  float startDegrees = 0;

  static void Describe(TypeBuilder<OrbitMotion>& t);
  void Start() override;
  void Update() override;

 private:
  void Place();
  float angle_ = 0;
};

// The rotation that turns +z towards `direction` with +y kept up.
Quaternion LookRotation(Vector3 direction);

}  // namespace engine
