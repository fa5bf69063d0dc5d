/*
 * Exposes the collider's fields to the type system and tells the physics world when an object's
 * colliders change. The lifecycle methods only mark the object dirty; its Bullet objects are
 * rebuilt at the world's next sync.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Log.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void PhysicsMaterial::Describe(FieldsBuilder<PhysicsMaterial>& b) {
  b.Field("friction", &PhysicsMaterial::friction).Field("restitution", &PhysicsMaterial::restitution);
}

Collider::~Collider() = default;

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("material", &Collider::material)
      .Field("layer", &Collider::layer);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponent<Rigidbody>(); }

void Collider::Awake() {
  // The field keeps its value; the world clamps it while building, so 40 acts as 31 and -3 as 0.
  if (layer < 0 || layer >= PhysicsWorld::kLayers)
    Debug::LogError("physics: " + gameObject().Path() + " has layer " + std::to_string(layer) +
                    " (0-31); it goes on layer " + std::to_string(layer < 0 ? 0 : PhysicsWorld::kLayers - 1));
}

// Enabling may create the world, through Current. The other calls use Existing, so a teardown
// after the world has gone does not bring it back.
void Collider::OnEnable() { PhysicsWorld::Current().MarkDirty(gameObject()); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->MarkDirty(gameObject());
}

void Collider::OnDestroy() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->MarkDirty(gameObject());
}

void Collider::Rebuild() {
  if (PhysicsWorld* w = PhysicsWorld::Existing()) w->MarkDirty(gameObject());
}

}  // namespace engine
