#include "platform/physics/TerrainCollider.h"

#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Terrain.h"

namespace engine {
namespace {

// A heightfield that keeps its own copy of the heights Bullet reads.
class OwnedHeightfield : public btHeightfieldTerrainShape {
 public:
  OwnedHeightfield(int width, int length, std::vector<float> heights, float minHeight, float maxHeight)
      : btHeightfieldTerrainShape(width, length, heights.data(), minHeight, maxHeight, 1, false),
        heights_(std::move(heights)) {}

 private:
  std::vector<float> heights_;  // the vector's buffer stays put when moved
};

const Heightmap* MapOf(const Collider& c) {
  auto* terrain = c.gameObject().GetComponent<Terrain>();
  if (!terrain) {
    Debug::LogError("physics: " + c.gameObject().Path() +
                    ": a TerrainCollider needs a Terrain on the same object");
    return nullptr;
  }
  return terrain->Load();
}

}  // namespace

void TerrainCollider::Describe(TypeBuilder<TerrainCollider>& t) { t.Inherit<Collider>(); }

std::unique_ptr<btCollisionShape> TerrainCollider::MakeShape(Vector3 scale) const {
  const Heightmap* map = MapOf(*this);
  if (!map) return nullptr;
  std::vector<float> heights = map->heights();
  float lo = map->minHeight(), hi = map->maxHeight();
  if (hi - lo < 1e-3f) hi = lo + 1e-3f;  // a flat map still needs a height range
  auto shape = std::make_unique<OwnedHeightfield>(map->width(), map->height(), std::move(heights), lo, hi);
  shape->setLocalScaling(btVector3(map->cellSizeX() * scale.x, scale.y, map->cellSizeZ() * scale.z));
  return shape;
}

// Bullet centres a heightfield on its extent and on the middle of its height range.
Vector3 TerrainCollider::ShapeOffset(Vector3 scale) const {
  const Heightmap* map = MapOf(*this);
  if (!map) return {};
  const HeightmapExtent& e = map->extent();
  float lo = map->minHeight(), hi = std::max(map->maxHeight(), lo + 1e-3f);
  return Vector3::Scale({e.sizeX / 2, (lo + hi) / 2, e.sizeZ / 2}, scale);
}

}  // namespace engine
