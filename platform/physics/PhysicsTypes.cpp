/*
 * Makes the rigid body and the concrete collider types known to the type registry under fixed
 * names; the abstract Collider, which cannot be instantiated, is not among them.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeBuilder.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  RegisterType<Rigidbody>("Rigidbody");
  RegisterType<BoxCollider>("BoxCollider");
  RegisterType<SphereCollider>("SphereCollider");
  RegisterType<CapsuleCollider>("CapsuleCollider");
  RegisterType<MeshCollider>("MeshCollider");
  RegisterType<TerrainCollider>("TerrainCollider");
}

}  // namespace engine
