#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

class btCollisionShape;

namespace engine {

template <class T>
class TypeBuilder;
class Rigidbody;

// How a surface meets another: Coulomb friction and bounciness (0 none, 1 full).
struct PhysicsMaterial {
  float friction = 0.6f;
  float restitution = 0.0f;
  static void Describe(FieldsBuilder<PhysicsMaterial>& b);
};

// A collision shape on an object. Colliders on an object with a Rigidbody move with
// it; the others are static. A trigger collider does not push anything: it reports
// the colliders that overlap it through OnTriggerEnter / Stay / Exit to the
// components on both objects.
//
// Scene fields: isTrigger, center (offset in the object's space), material
// (friction, restitution) and layer (0-31, see PhysicsWorld::SetLayerCollision).
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center;
  PhysicsMaterial material;
  int layer = 0;

  ~Collider() override;
  static void Describe(TypeBuilder<Collider>& t);

  // The Rigidbody that moves this collider: the one on the same object, if any.
  Rigidbody* attachedRigidbody() const;

  // The shape in the object's space, scaled by the object's world scale, without
  // the `center` offset. Null (and an error logged) when the data cannot make one.
  virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;
  // Where the shape's own origin sits in the object's space besides `center` (a heightfield
  // is centred on its extent, while the terrain object's origin is the map's corner).
  virtual Vector3 ShapeOffset(Vector3 /*scale*/) const { return {}; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Called by subclasses when a field that shapes the collider changes at run time.
  void Rebuild();
};

}  // namespace engine
