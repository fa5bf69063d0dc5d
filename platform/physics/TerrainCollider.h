#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// The ground of the Terrain component on the same object, as a Bullet heightfield: the
// very samples the renderer draws, in the same place (the object's origin at the map's
// corner). The map is read when the object first becomes active.
class TerrainCollider : public Collider {
 public:
  static void Describe(TypeBuilder<TerrainCollider>& t);
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
  Vector3 ShapeOffset(Vector3 scale) const override;
};

}  // namespace engine
