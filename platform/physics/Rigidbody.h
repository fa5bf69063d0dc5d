#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

template <class T>
class TypeBuilder;

// Makes the colliders on its object one moving body, simulated on the physics
// world's fixed step. The object's transform follows the body (interpolated between
// steps for drawing); moving the transform from code moves the body there.
//
// Scene fields: mass (kg), centerOfMass (in the object's space), drag and
// angularDrag (per second), useGravity, isKinematic, continuousCollision. A body with
// continuousCollision that moves more than its own thinnest half-size in a step is swept along its
// path, so that at speed it cannot pass through thin ground (a heightfield's triangles) between two
// steps; slower, it collides as any other. A kinematic body is moved only
// by its transform and pushes dynamic bodies without being pushed; switching it on
// at run time holds the body where it is.
class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  Vector3 centerOfMass;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool continuousCollision = false;

  static void Describe(TypeBuilder<Rigidbody>& t);

  void SetIsKinematic(bool kinematic);
  void SetMass(float kilograms);
  void SetDrag(float linear, float angular);

  // World-space velocities (m/s, rad/s); zero while the body is not in the world.
  Vector3 velocity() const;
  Vector3 angularVelocity() const;
  void SetVelocity(Vector3 v);
  void SetAngularVelocity(Vector3 w);
  // Forces act over the next fixed step; impulses change the velocity at once.
  void AddForce(Vector3 force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint);
  void AddTorque(Vector3 torque);
  void AddImpulse(Vector3 impulse);
  // The centre of mass in world space.
  Vector3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend struct PhysicsWorld::Impl;
  friend class BodyBuilder;
  // Kept while the object is out of the world, so that it comes back moving as it left.
  Vector3 savedVelocity_;
  Vector3 savedAngularVelocity_;
};

}  // namespace engine
