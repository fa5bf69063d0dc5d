/*
 * Passes a rigid body's settings, velocities and forces on to its Bullet body, which is looked up
 * through the physics world when needed rather than stored here. Enabling, disabling and
 * destroying mark the object dirty, and the world rebuilds the body before its next step. While
 * there is no body, velocity setters write to the saved velocities, velocity reads give zero, and
 * forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/BulletMath.h"

namespace engine {
namespace {

// Null when there is no world or the component is inactive, so callers must test it. A pending
// rebuild runs first, so the pointer can differ from an earlier call's.
btRigidBody* BodyOf(const Rigidbody& rb) {
  PhysicsWorld* w = PhysicsWorld::Existing();
  return w && rb.isActiveAndEnabled() ? w->BodyOf(rb.gameObject()) : nullptr;
}

}  // namespace

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass)
      .Field("centerOfMass", &Rigidbody::centerOfMass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("continuousCollision", &Rigidbody::continuousCollision)
      .Op("SetIsKinematic", &Rigidbody::SetIsKinematic);
}

void Rigidbody::Awake() {
  // The negated test catches NaN as well as zero and negative masses.
  if (!(mass > 0)) {
    Debug::LogError("physics: " + gameObject().Path() + " has a Rigidbody mass of " + std::to_string(mass) +
                    "; it must be above 0 (1 kg used)");
    mass = 1;
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().MarkDirty(gameObject()); }

void Rigidbody::OnDisable() {
  PhysicsWorld* w = PhysicsWorld::Existing();
  if (!w) return;
  // Asks for no rebuild, because the velocities to save are those of the body as it stands. They
  // are read before MarkDirty queues its replacement.
  if (btRigidBody* body = w->BodyOf(gameObject(), /*rebuildPending=*/false)) {
    savedVelocity_ = FromBt(body->getLinearVelocity());
    savedAngularVelocity_ = FromBt(body->getAngularVelocity());
  }
  w->MarkDirty(gameObject());
}

void Rigidbody::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->MarkDirty(gameObject());
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  // Clears what an earlier OnDisable saved, so that old motion is not left waiting for a later
  // return to the world.
  if (kinematic) savedVelocity_ = savedAngularVelocity_ = {};
  if (PhysicsWorld* w = PhysicsWorld::Existing(); w && isActiveAndEnabled()) w->ApplyRigidbodySettings(*this);
}

void Rigidbody::SetMass(float kilograms) {
  if (!(kilograms > 0)) return;
  mass = kilograms;
  if (PhysicsWorld* w = PhysicsWorld::Existing(); w && isActiveAndEnabled()) w->ApplyRigidbodySettings(*this);
}

void Rigidbody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (PhysicsWorld* w = PhysicsWorld::Existing(); w && isActiveAndEnabled()) w->ApplyRigidbodySettings(*this);
}

Vector3 Rigidbody::velocity() const {
  btRigidBody* b = BodyOf(*this);
  return b ? FromBt(b->getLinearVelocity()) : Vector3{};
}

Vector3 Rigidbody::angularVelocity() const {
  btRigidBody* b = BodyOf(*this);
  return b ? FromBt(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (isKinematic) return;
  if (btRigidBody* b = BodyOf(*this)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without this the new velocity could have no effect.
    b->activate(true);
  } else {
    savedVelocity_ = v;
  }
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (isKinematic) return;
  if (btRigidBody* b = BodyOf(*this)) {
    b->setAngularVelocity(ToBt(w));
    b->activate(true);
  } else {
    savedAngularVelocity_ = w;
  }
}

void Rigidbody::AddForce(Vector3 force) {
  if (btRigidBody* b = BodyOf(*this); b && !isKinematic) {
    b->applyCentralForce(ToBt(force));
    b->activate(true);
  }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint) {
  if (btRigidBody* b = BodyOf(*this); b && !isKinematic) {
    // Bullet takes the point as an offset from the centre of mass, along world axes: with the
    // centre at (0, 1, 0), a worldPoint of (2, 1, 0) becomes (2, 0, 0).
    b->applyForce(ToBt(force), ToBt(worldPoint) - b->getCenterOfMassPosition());
    b->activate(true);
  }
}

void Rigidbody::AddTorque(Vector3 torque) {
  if (btRigidBody* b = BodyOf(*this); b && !isKinematic) {
    b->applyTorque(ToBt(torque));
    b->activate(true);
  }
}

void Rigidbody::AddImpulse(Vector3 impulse) {
  if (btRigidBody* b = BodyOf(*this); b && !isKinematic) {
    b->applyCentralImpulse(ToBt(impulse));
    b->activate(true);
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  btRigidBody* b = BodyOf(*this);
  return b ? FromBt(b->getCenterOfMassPosition()) : transform().TransformPoint(centerOfMass);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = BodyOf(*this);
  return b && !b->isActive();
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = BodyOf(*this)) b->activate(true);
}

}  // namespace engine
