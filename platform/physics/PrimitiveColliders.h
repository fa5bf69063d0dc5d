#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` metres (before the object's scale), centred on `center`.
class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};
  static void Describe(TypeBuilder<BoxCollider>& t);
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

// A ball of `radius` metres, scaled by the largest of the object's scale factors.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  static void Describe(TypeBuilder<SphereCollider>& t);
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

// A capsule `height` metres long overall (ends included) with round ends of `radius`,
// along the object's x (direction 0), y (1, the default) or z (2) axis.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  static void Describe(TypeBuilder<CapsuleCollider>& t);
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace engine
