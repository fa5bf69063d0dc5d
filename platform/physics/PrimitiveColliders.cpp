/*
 * Turns the box, sphere and capsule settings of an object into Bullet shapes with the object's
 * scale already worked into their dimensions. Scale signs are dropped, so a mirrored object gets
 * the same shape as an unmirrored one. Dimensions that fail the checks are logged with the
 * object's path and give a null shape.
 */
#include "platform/physics/PrimitiveColliders.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BulletMath.h"

namespace engine {
namespace {

// NaN fails the comparison and infinity fails isfinite, so this one test covers both.
bool Positive(float v) { return v > 0 && std::isfinite(v); }

std::unique_ptr<btCollisionShape> Refuse(const Collider& c, const std::string& why) {
  Debug::LogError("physics: " + c.gameObject().Path() + ": " + why + "; the collider is left out");
  return nullptr;
}

float LargestAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

}  // namespace

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  t.Inherit<Collider>().Field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
  Vector3 s = Vector3::Scale(size, scale);
  s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  if (!Positive(s.x) || !Positive(s.y) || !Positive(s.z))
    return Refuse(*this, "a box needs a size above 0 on every axis");
  // Bullet takes half extents: a scaled size of {2, 1, 4} is passed as {1, 0.5, 2}.
  auto shape = std::make_unique<btBoxShape>(ToBt(s * 0.5f));
  // Bullet's default margin (4 cm) rounds the corners; keep it below a tenth of the thinnest side.
  shape->setMargin(std::min(0.04f, 0.1f * std::min({s.x, s.y, s.z})));
  return shape;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  t.Inherit<Collider>().Field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
  // A radius of 0.5 at scale {1, -3, 2} gives 1.5.
  float r = radius * LargestAbs(scale);
  if (!Positive(r)) return Refuse(*this, "a sphere needs a radius above 0");
  return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  t.Inherit<Collider>()
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
  if (direction < 0 || direction > 2) return Refuse(*this, "a capsule's direction is 0 (x), 1 (y) or 2 (z)");
  float along = std::fabs(direction == 0 ? scale.x : direction == 1 ? scale.y : scale.z);
  // The cross-section has to stay round, so the larger of the two scale factors across the axis
  // sets the radius.
  float across = direction == 0   ? std::max(std::fabs(scale.y), std::fabs(scale.z))
                 : direction == 1 ? std::max(std::fabs(scale.x), std::fabs(scale.z))
                                  : std::max(std::fabs(scale.x), std::fabs(scale.y));
  float r = radius * across;
  float h = height * along;
  if (!Positive(r)) return Refuse(*this, "a capsule needs a radius above 0");
  // Bullet measures a capsule between the centres of its end balls, so both radii come off the
  // overall length: height 2 with radius 0.5 leaves 1. When the ends alone are longer than the
  // height, 0 is used and the capsule becomes a ball.
  float cylinder = std::max(0.0f, h - 2 * r);
  if (direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
