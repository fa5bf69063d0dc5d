#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

// A collider from a mesh's vertices and triangles (three vertex indices each, in the
// object's space); with no vertices given, from the MeshRenderer's mesh on the same object. With `convex` it is the convex hull of the vertices, which moving
// bodies can carry; without, the exact triangles, for static scenery (a moving body uses
// the hull instead, with a warning).
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  bool convex = false;

  static void Describe(TypeBuilder<MeshCollider>& t);
  std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const Collider& owner, Vector3 scale) const;
};

}  // namespace engine
