#pragma once
// Makes the Bullet objects of the physics world's records: shapes from colliders, rigid bodies
// from Rigidbody settings, static and trigger objects; and takes them out again. Internal to
// the physics package.
#include <vector>

#include "platform/physics/BodyRecord.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class BodyBuilder {
 public:
  explicit BodyBuilder(btDiscreteDynamicsWorld& world) : world_(world) {}

  // The object's solid colliders (and rigid body, if any) as one Bullet object in the world.
  void BuildSolid(BodyRecord& r, GameObject& o, const std::vector<Collider*>& solids, Rigidbody* rb);
  // One trigger collider as a Bullet object that reports overlaps and pushes nothing.
  void BuildTrigger(BodyRecord& r, GameObject& o, Collider& c);
  // Mass, damping, gravity and the kinematic switch of a body from its Rigidbody.
  void ApplySettings(BodyRecord& r, const Rigidbody& rb, bool inWorld);
  // Takes the record's object out of the world and frees it and its shapes.
  void RemoveFromWorld(BodyRecord& r);

  // Where the record's Bullet origin is for the object's transform.
  static btTransform BulletPose(const GameObject& o, const BodyRecord& r);
  // Notes the transform the world last wrote or read, to see moves made from code.
  static void Remember(BodyRecord& r, const GameObject& o);

 private:
  static bool MakeShapes(BodyRecord& r, const std::vector<Collider*>& colliders, Vector3 scale,
                         bool originIsFixed, Vector3 origin);

  btDiscreteDynamicsWorld& world_;
};

}  // namespace engine
