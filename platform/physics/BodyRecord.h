#pragma once
// The physics world's record of one Bullet object, and the collision groups the world sorts
// them into. Internal to the physics package.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/physics/BulletMath.h"

namespace engine {

// Collision groups. Solid bodies meet everything; static colliders meet bodies and
// queries; triggers meet moving bodies only (never the terrain, never a wheel ray).
constexpr int kGroupBody = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupQuery = 8;
constexpr int kMaskBody = kGroupBody | kGroupStatic | kGroupTrigger | kGroupQuery;
constexpr int kMaskStatic = kGroupBody | kGroupQuery;
constexpr int kMaskTrigger = kGroupBody;
constexpr int kMaskQuery = kGroupBody | kGroupStatic;

// A handle as a map key: 0 for none.
inline std::uint64_t Key(SlotHandle h) { return h.IsNull() ? 0 : (std::uint64_t(h.generation) << 32 | h.index) + 1; }

// Static shapes that keep the data they read (heightfields and triangle meshes own theirs).
struct ShapeSet {
  std::unique_ptr<btCollisionShape> top;
  std::vector<std::unique_ptr<btCollisionShape>> children;
};

// One Bullet object: the solid colliders of one object (a rigid body or a static object),
// or one trigger collider.
struct BodyRecord {
  std::uint64_t id = 0;  // order of joining the world: the order of events
  SlotHandle object;
  SlotHandle trigger;  // the trigger collider this record stands for; null for solids
  SlotHandle primary;  // the collider reported to triggers
  int layer = 0;
  bool dynamic = false;
  bool kinematic = false;
  Vector3 originOffset;  // Bullet origin in the object's space (the centre of mass for bodies)
  ShapeSet shapes;
  std::unique_ptr<btCollisionObject> bt;
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  std::uint64_t generation = 0;
  bool isTrigger() const { return !trigger.IsNull(); }
  btRigidBody* body() const { return dynamic ? static_cast<btRigidBody*>(bt.get()) : nullptr; }
};

}  // namespace engine
