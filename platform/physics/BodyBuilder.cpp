/*
 * Turns an object's colliders and Rigidbody settings into one Bullet object and keeps it, with its
 * shapes, in a BodyRecord. Both build methods first remove what the record held, then make shapes,
 * place the new object through BulletPose, add it to the world and note the transform with
 * Remember. ApplySettings serves new bodies as well as ones already in the world. The record owns
 * everything Bullet points to, so it must outlive its object's stay in the world.
 */
#include "platform/physics/BodyBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Bullet multiplies velocity by (1 - damping)^dt, so this damping makes it decay as exp(-drag *
// dt). A drag of 1 gives about 0.63; negative drag counts as 0.
float DampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); }

btTransform ObjectPose(const GameObject& o) { return ToBt(o.transform().position(), o.transform().rotation()); }

}  // namespace

// Builds the shape of `colliders` with the Bullet origin at `origin` (object space).
bool BodyBuilder::MakeShapes(BodyRecord& r, const std::vector<Collider*>& colliders, Vector3 scale,
                       bool originIsFixed, Vector3 origin) {
  std::vector<std::pair<std::unique_ptr<btCollisionShape>, Vector3>> made;
  for (Collider* c : colliders) {
    auto shape = c->MakeShape(scale);
    if (!shape) continue;
    made.push_back({std::move(shape), Vector3::Scale(c->center, scale) + c->ShapeOffset(scale)});
  }
  if (made.empty()) {
    // A static object or trigger without a usable shape gets no Bullet object: the callers return
    // early and r.bt stays null.
    if (!originIsFixed) return false;
    // A rigid body with no usable collider still moves: an empty compound gives it no contacts.
    r.shapes.top = std::make_unique<btCompoundShape>();
    r.originOffset = origin;
    return true;
  }
  // A lone shape needs no compound. A static object simply takes the shape's centre as its origin,
  // but a rigid body's origin must be its centre of mass, so there the two have to coincide.
  if (made.size() == 1 && (!originIsFixed || made[0].second == origin)) {
    r.originOffset = made[0].second;
    r.shapes.top = std::move(made[0].first);
    return true;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(made.size()));
  for (auto& [shape, offset] : made) {
    // Children are placed relative to the Bullet origin: a collider centred at (0, 2, 0) with the
    // origin at (0, 0.5, 0) sits at (0, 1.5, 0).
    btTransform local(btQuaternion::getIdentity(), ToBt(offset - origin));
    compound->addChildShape(local, shape.get());
    // The compound stores bare pointers to its children, so the record keeps them alive.
    r.shapes.children.push_back(std::move(shape));
  }
  r.originOffset = origin;
  r.shapes.top = std::move(compound);
  return true;
}


btTransform BodyBuilder::BulletPose(const GameObject& o, const BodyRecord& r) {
  btTransform pose = ObjectPose(o);
  // The offset goes through the whole pose, so it turns with the object. WritePoses in the physics
  // world undoes this step.
  pose.setOrigin(pose * ToBt(r.originOffset));
  return pose;
}

void BodyBuilder::Remember(BodyRecord& r, const GameObject& o) {
  r.writtenPosition = o.transform().position();
  r.writtenRotation = o.transform().rotation();
}

void BodyBuilder::BuildSolid(BodyRecord& r, GameObject& o, const std::vector<Collider*>& solids, Rigidbody* rb) {
  // Must come before r.dynamic changes: RemoveFromWorld uses that flag to tell which kind of
  // object the record still holds.
  RemoveFromWorld(r);
  ++r.generation;
  r.primary = solids.empty() ? SlotHandle{} : solids.front()->handle();
  // One Bullet object has one layer and one material, so the first solid collider decides both:
  // with colliders on layers 3 and 5, in that order, the whole object filters as layer 3. The
  // clamp keeps the layer a valid index into the layer matrix.
  r.layer = solids.empty() ? 0 : std::clamp(solids.front()->layer, 0, PhysicsWorld::kLayers - 1);
  Vector3 scale = o.transform().lossyScale();
  r.dynamic = rb != nullptr;
  Vector3 com = rb ? Vector3::Scale(rb->centerOfMass, scale) : Vector3{};
  if (!MakeShapes(r, solids, scale, r.dynamic, com)) return;
  btTransform pose = BulletPose(o, r);
  const PhysicsMaterial material = solids.empty() ? PhysicsMaterial{} : solids.front()->material;
  if (rb) {
    btVector3 inertia(0, 0, 0);
    // Bullet takes a mass of 0 to mean an immovable body, hence the small floor.
    float mass = std::max(rb->mass, 1e-4f);
    // An empty compound has no extent to work out inertia from, so it gets that of a solid sphere
    // of radius 1, 2/5 of the mass: 4 for a mass of 10.
    if (r.shapes.top->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
        static_cast<btCompoundShape*>(r.shapes.top.get())->getNumChildShapes() == 0)
      inertia = btVector3(1, 1, 1) * (0.4f * mass);
    else
      r.shapes.top->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.shapes.top.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = material.friction;
    info.m_restitution = material.restitution;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(&r);
    r.kinematic = false;
    r.bt = std::move(body);
    ApplySettings(r, *rb, /*inWorld=*/false);
    // Set after ApplySettings, which zeroes the velocities of a kinematic body.
    r.body()->setLinearVelocity(ToBt(rb->savedVelocity_));
    r.body()->setAngularVelocity(ToBt(rb->savedAngularVelocity_));
    world_.addRigidBody(r.body(), kGroupBody, kMaskBody);
    if (!rb->useGravity) r.body()->setGravity(btVector3(0, 0, 0));
  } else {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.shapes.top.get());
    object->setWorldTransform(pose);
    object->setFriction(material.friction);
    object->setRestitution(material.restitution);
    object->setUserPointer(&r);
    r.bt = std::move(object);
    world_.addCollisionObject(r.bt.get(), kGroupStatic, kMaskStatic);
    // Static colliders count as asleep, so a sleeping body resting on one costs nothing.
    r.bt->setActivationState(ISLAND_SLEEPING);
  }
  // Without this the next step would take the object for one moved from code and place it again.
  Remember(r, o);
}

void BodyBuilder::BuildTrigger(BodyRecord& r, GameObject& o, Collider& c) {
  RemoveFromWorld(r);
  ++r.generation;
  r.primary = c.handle();
  r.layer = std::clamp(c.layer, 0, PhysicsWorld::kLayers - 1);
  r.dynamic = false;
  if (!MakeShapes(r, {&c}, o.transform().lossyScale(), false, {})) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(r.shapes.top.get());
  // Contacts are still found, which is how overlaps get noticed, but the solver does not act on
  // them.
  object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  object->setWorldTransform(BulletPose(o, r));
  object->setUserPointer(&r);
  r.bt = std::move(object);
  world_.addCollisionObject(r.bt.get(), kGroupTrigger, kMaskTrigger);
  Remember(r, o);
}

void BodyBuilder::ApplySettings(BodyRecord& r, const Rigidbody& rb, bool inWorld) {
  btRigidBody* body = r.body();
  if (!body) return;
  // Bullet sorts a body and hands it world gravity as it joins, so a body already in the world
  // leaves while its mass and flags change, then joins again below.
  if (inWorld) world_.removeRigidBody(body);
  float mass = std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (r.shapes.top->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
      static_cast<btCompoundShape*>(r.shapes.top.get())->getNumChildShapes() == 0)
    inertia = btVector3(1, 1, 1) * (0.4f * mass);
  else
    r.shapes.top->calculateLocalInertia(mass, inertia);
  // Read before setMassProps, which marks a body of zero mass as static. Writing these flags back
  // afterwards drops that mark, so a kinematic body does not count as static.
  int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (rb.isKinematic) {
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setMassProps(mass, inertia);
    body->setCollisionFlags(flags);
    // DISABLE_DEACTIVATION withstands the ordinary activation calls; unless forced off here, a
    // body that was kinematic could never sleep again.
    if (r.kinematic) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  // Swept with a sphere inside the shape once a step moves it past its thinnest half-size.
  float ccd = 0;
  if (rb.continuousCollision && !rb.isKinematic) {
    btVector3 lo, hi;
    r.shapes.top->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    ccd = std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
  }
  // Half-sizes of 1, 0.5 and 2 give a threshold of 0.5 and a sphere radius of 0.4. A threshold of
  // 0 turns the sweep off.
  body->setCcdMotionThreshold(ccd);
  body->setCcdSweptSphereRadius(ccd * 0.8f);
  // setMassProps changes only the local inertia; the world-space tensor has to be derived from it
  // again.
  body->updateInertiaTensor();
  body->clearForces();
  body->setDamping(DampingFromDrag(rb.drag), DampingFromDrag(rb.angularDrag));
  int bodyFlags = body->getFlags();
  body->setFlags(rb.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY
                               : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  r.kinematic = rb.isKinematic;
  if (inWorld) {
    world_.addRigidBody(body, kGroupBody, kMaskBody);
    // The flag keeps world gravity from being assigned on joining, but the force stored while
    // gravity was on would remain, so it is cleared.
    if (!rb.useGravity) body->setGravity(btVector3(0, 0, 0));
  }
}

void BodyBuilder::RemoveFromWorld(BodyRecord& r) {
  if (!r.bt) return;
  if (auto* body = r.body())
    world_.removeRigidBody(body);
  else
    world_.removeCollisionObject(r.bt.get());
  // The object goes before the shapes it points to.
  r.bt.reset();
  r.shapes = {};
}

}  // namespace engine
