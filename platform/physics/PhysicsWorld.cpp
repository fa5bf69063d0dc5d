/*
 * Mirrors objects that have colliders or rigid bodies into a Bullet world, one world for each
 * engine. Changes only mark an object dirty, and Sync rebuilds its records before a step or a ray
 * test. A step places what code has moved, simulates, compares trigger overlaps with the previous
 * step's and writes the poses back. The events it queues are delivered separately, once the
 * simulation has finished. Records refer to objects and colliders by handle and resolve them at
 * use, since either may be gone by then.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletMath.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

// Collision groups. Solid bodies meet everything; static colliders meet bodies and
// queries; triggers meet moving bodies only (never the terrain, never a wheel ray).
constexpr int kGroupBody = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupTrigger = 4;
constexpr int kGroupQuery = 8;
constexpr int kMaskBody = kGroupBody | kGroupStatic | kGroupTrigger | kGroupQuery;
// Bullet objects pair up only when each one's group is in the other's mask. This mask is 1 | 8 =
// 9, and a trigger's group 4 is not in it, so statics and triggers do not meet.
constexpr int kMaskStatic = kGroupBody | kGroupQuery;
constexpr int kMaskTrigger = kGroupBody;
constexpr int kMaskQuery = kGroupBody | kGroupStatic;

// Generation above index, plus 1, so that index 0 of generation 0 still differs from the 0 of a
// null handle. Index 5 of generation 2 gives 0x200000006.
std::uint64_t Key(SlotHandle h) { return h.IsNull() ? 0 : (std::uint64_t(h.generation) << 32 | h.index) + 1; }

// Bullet keeps (1 - damping)^t of a velocity over t seconds, so this form makes it decay as
// exp(-drag * t). A drag of 1 gives about 0.632; a negative drag counts as 0.
float DampingFromDrag(float drag) { return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); }

// Static shapes that keep the data they read (heightfields and triangle meshes own theirs).
struct ShapeSet {
  std::unique_ptr<btCollisionShape> top;
  // The parts of a compound: btCompoundShape holds plain pointers and does not own them, so they
  // must live as long as `top`.
  std::vector<std::unique_ptr<btCollisionShape>> children;
};

}  // namespace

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
  // The object's transform as physics last saw it; a difference from the current one means that
  // the object was moved from elsewhere.
  Vector3 writtenPosition;
  Quaternion writtenRotation;
  // Counts the rebuilds of this record, each of which destroys the earlier Bullet object.
  std::uint64_t generation = 0;
  bool isTrigger() const { return !trigger.IsNull(); }
  // The cast relies on `dynamic` matching the type of `bt`, so the old Bullet object must be
  // removed before the flag changes. Null as well while nothing is built.
  btRigidBody* body() const { return dynamic ? static_cast<btRigidBody*>(bt.get()) : nullptr; }
};

// Handles rather than pointers, so an Exit can be queued even after one of the two colliders is
// gone.
struct TriggerPair {
  SlotHandle trigger, other;
};
enum class TriggerEventKind { Enter, Stay, Exit };
struct TriggerEvent {
  TriggerEventKind kind;
  SlotHandle trigger, other;
};

namespace {

// Stands in for Bullet's own pair test, so it has to repeat the group and mask check before adding
// the rules on layers and on parts of the same object.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const std::array<std::uint32_t, PhysicsWorld::kLayers>& matrix) : matrix_(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<BodyRecord*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<BodyRecord*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    // An object without a record has no layer, so its groups alone decide.
    if (!a || !b) return true;
    if (a->object == b->object) return false;  // an object's trigger and its own body
    // Row a, bit b: with bit 3 of row 1 cleared, layers 1 and 3 do not meet. One lookup is enough
    // because SetLayerCollision writes both halves of the matrix.
    return (matrix_[a->layer] >> b->layer) & 1u;
  }

 private:
  const std::array<std::uint32_t, PhysicsWorld::kLayers>& matrix_;
};

// Each engine's world, while the engine lives (engines may live side by side).
std::map<const Engine*, std::unique_ptr<PhysicsWorld>>& Worlds() {
  static std::map<const Engine*, std::unique_ptr<PhysicsWorld>> worlds;
  return worlds;
}

PhysicsWorld* WorldOf(const Engine& engine) {
  auto it = Worlds().find(&engine);
  return it == Worlds().end() ? nullptr : it->second.get();
}

}  // namespace

// The order of the members matters. The dispatcher needs the configuration, the world needs the
// four members before it, and the filter refers to the matrix; destruction runs the other way.
struct PhysicsWorld::Impl {
  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::array<std::uint32_t, kLayers> layerMatrix;
  LayerFilter filter{layerMatrix};

  std::vector<std::unique_ptr<BodyRecord>> records;                      // by id
  // The solid record sits under (object, 0) and each trigger under (object, trigger key). The
  // ordering keeps the records of one object side by side, which the range scan in Rebuild relies
  // on.
  std::map<std::pair<std::uint64_t, std::uint64_t>, BodyRecord*> byKey;  // (object, trigger)
  // Keys of the handles waiting in `dirty`, so an object marked twice is rebuilt once.
  std::set<std::uint64_t> dirtyKeys;
  std::vector<SlotHandle> dirty;
  std::uint64_t nextId = 1;

  std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> overlaps;  // (trigger id, other id)
  std::vector<TriggerEvent> pending;

  std::uint64_t steps = 0;

  explicit Impl(Engine& e) : engine(e) {
    layerMatrix.fill(0xFFFFFFFFu);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  // The records and the filter are declared after `world` and so are destroyed before it. Taking
  // the objects out and clearing the callback first keeps the world from holding pointers to them.
  ~Impl() {
    for (auto& r : records) RemoveFromWorld(*r);
    records.clear();
    world.getPairCache()->setOverlapFilterCallback(nullptr);
  }

  // Takes the Bullet object out of the world, destroys it and only then frees the shapes it
  // pointed to. The record stays and can be built again.
  void RemoveFromWorld(BodyRecord& r) {
    if (!r.bt) return;
    if (auto* body = r.body())
      world.removeRigidBody(body);
    else
      world.removeCollisionObject(r.bt.get());
    r.bt.reset();
    r.shapes = {};
  }

  // `records` owns the record, so `r` dangles once this returns; the keys are read from it before
  // that.
  void Erase(BodyRecord* r) {
    RemoveFromWorld(*r);
    byKey.erase({Key(r->object), Key(r->trigger)});
    std::erase_if(records, [r](const auto& p) { return p.get() == r; });
  }

  void MarkDirty(GameObject& o) {
    if (dirtyKeys.insert(Key(o.handle())).second) dirty.push_back(o.handle());
  }

  void Sync() {
    while (!dirty.empty()) {
      // The queue is moved out first, so an object marked during a rebuild lands in a fresh list
      // and the outer loop picks it up.
      auto queue = std::move(dirty);
      dirty.clear();
      dirtyKeys.clear();
      for (SlotHandle h : queue) Rebuild(h);
    }
  }

  static bool Running(const Component* c) { return c && c->isActiveAndEnabled() && !c->IsDestroying(); }

  // Brings the object's records in line with its running colliders and rigid body.
  void Rebuild(SlotHandle h) {
    GameObject* o = ResolveObject(h);
    std::vector<Collider*> solids, triggers;
    Rigidbody* rb = nullptr;
    // An object that is gone, inactive or being destroyed leaves both lists empty and `rb` null,
    // so the steps below remove the records it had.
    if (o && o->activeInHierarchy() && !o->IsDestroying()) {
      for (Collider* c : o->GetComponents<Collider>())
        if (Running(c)) (c->isTrigger ? triggers : solids).push_back(c);
      rb = o->GetComponent<Rigidbody>();
      if (!Running(rb)) rb = nullptr;
    }
    const std::uint64_t ok = Key(h);
    // Trigger records of colliders no longer running go.
    std::vector<BodyRecord*> stale;
    // Starts at the object's smallest possible key and stops at the next object's. The erasing
    // waits for the end of the loop, since Erase changes the map being walked.
    for (auto it = byKey.lower_bound({ok, 0}); it != byKey.end() && it->first.first == ok; ++it) {
      BodyRecord* r = it->second;
      if (!r->isTrigger()) continue;
      bool keep = std::any_of(triggers.begin(), triggers.end(),
                              [&](Collider* c) { return c->handle() == r->trigger; });
      if (!keep) stale.push_back(r);
    }
    for (BodyRecord* r : stale) Erase(r);

    BodyRecord* solid = Find(ok, 0);
    // A Rigidbody without colliders still gets a solid record. In the other branch `o` cannot be
    // null, because a collider or a Rigidbody was found on it.
    if (solids.empty() && !rb) {
      if (solid) Erase(solid);
    } else {
      if (!solid) solid = Add(h, {});
      BuildSolid(*solid, *o, solids, rb);
    }
    for (Collider* c : triggers) {
      BodyRecord* r = Find(ok, Key(c->handle()));
      if (!r) r = Add(h, c->handle());
      BuildTrigger(*r, *o, *c);
    }
  }

  BodyRecord* Find(std::uint64_t objectKey, std::uint64_t triggerKey) {
    auto it = byKey.find({objectKey, triggerKey});
    return it == byKey.end() ? nullptr : it->second;
  }

  BodyRecord* Add(SlotHandle object, SlotHandle trigger) {
    auto r = std::make_unique<BodyRecord>();
    // Ids only grow and records are appended, so the vector stays in id order without sorting.
    r->id = nextId++;
    r->object = object;
    r->trigger = trigger;
    BodyRecord* raw = r.get();
    records.push_back(std::move(r));
    byKey[{Key(object), Key(trigger)}] = raw;
    return raw;
  }

  // Builds the shape of `colliders` with the Bullet origin at `origin` (object space).
  static bool MakeShapes(BodyRecord& r, const std::vector<Collider*>& colliders, Vector3 scale,
                         bool originIsFixed, Vector3 origin) {
    // Each usable shape with its offset from the object's origin, already scaled. A collider that
    // cannot make a shape is skipped and the others still count.
    std::vector<std::pair<std::unique_ptr<btCollisionShape>, Vector3>> made;
    for (Collider* c : colliders) {
      auto shape = c->MakeShape(scale);
      if (!shape) continue;
      made.push_back({std::move(shape), Vector3::Scale(c->center, scale) + c->ShapeOffset(scale)});
    }
    if (made.empty()) {
      // Only a rigid body has a fixed origin, its centre of mass. A static object or a trigger
      // with no usable shape is left without a Bullet object.
      if (!originIsFixed) return false;
      // A rigid body with no usable collider still moves: an empty compound gives it no contacts.
      r.shapes.top = std::make_unique<btCompoundShape>();
      r.originOffset = origin;
      return true;
    }
    // A single shape needs no compound if the origin may move to it or is there already. With an
    // offset of (0, 1, 0), a static object takes that as its origin, while a body whose centre of
    // mass is (0, 0, 0) gets a compound.
    if (made.size() == 1 && (!originIsFixed || made[0].second == origin)) {
      r.originOffset = made[0].second;
      r.shapes.top = std::move(made[0].first);
      return true;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(made.size()));
    for (auto& [shape, offset] : made) {
      // Children are placed relative to the Bullet origin: an offset of (0, 1, 0) and a centre of
      // mass of (0, 0.5, 0) give (0, 0.5, 0).
      btTransform local(btQuaternion::getIdentity(), ToBt(offset - origin));
      compound->addChildShape(local, shape.get());
      r.shapes.children.push_back(std::move(shape));
    }
    r.originOffset = origin;
    r.shapes.top = std::move(compound);
    return true;
  }

  static btTransform ObjectPose(const GameObject& o) {
    return ToBt(o.transform().position(), o.transform().rotation());
  }
  // originOffset is scaled already, so only rotation and translation apply here. An object at (10,
  // 0, 0) turned 90 degrees about z, with an offset of (1, 0, 0), has its Bullet origin at (10, 1,
  // 0).
  btTransform BulletPose(const GameObject& o, const BodyRecord& r) const {
    btTransform pose = ObjectPose(o);
    pose.setOrigin(pose * ToBt(r.originOffset));
    return pose;
  }

  void Remember(BodyRecord& r, const GameObject& o) {
    r.writtenPosition = o.transform().position();
    r.writtenRotation = o.transform().rotation();
  }

  // Replaces the Bullet object instead of altering it, so btRigidBody pointers obtained earlier
  // for this object are dead afterwards.
  void BuildSolid(BodyRecord& r, GameObject& o, const std::vector<Collider*>& solids, Rigidbody* rb) {
    RemoveFromWorld(r);
    ++r.generation;
    // The first solid collider stands for the whole object: it supplies the layer and the
    // material, and it is the one that ray hits and trigger events report.
    r.primary = solids.empty() ? SlotHandle{} : solids.front()->handle();
    r.layer = solids.empty() ? 0 : std::clamp(solids.front()->layer, 0, kLayers - 1);
    Vector3 scale = o.transform().lossyScale();
    r.dynamic = rb != nullptr;
    Vector3 com = rb ? Vector3::Scale(rb->centerOfMass, scale) : Vector3{};
    if (!MakeShapes(r, solids, scale, r.dynamic, com)) return;
    btTransform pose = BulletPose(o, r);
    const PhysicsMaterial material = solids.empty() ? PhysicsMaterial{} : solids.front()->material;
    if (rb) {
      btVector3 inertia(0, 0, 0);
      // Bullet takes a mass of 0 as static, so zero or negative masses are raised to 0.0001.
      float mass = std::max(rb->mass, 1e-4f);
      // An empty compound has no extent to derive inertia from. It gets that of a solid sphere of
      // radius 1, 0.4 * mass: a mass of 5 gives 2 about each axis.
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
      // The body joins the world further down, so there is nothing to take out and add back yet.
      ApplySettings(r, *rb, /*inWorld=*/false);
      // A new body starts at rest; the velocities kept in the Rigidbody are given to it after
      // ApplySettings, which clears them for a kinematic body.
      r.body()->setLinearVelocity(ToBt(rb->savedVelocity_));
      r.body()->setAngularVelocity(ToBt(rb->savedAngularVelocity_));
      world.addRigidBody(r.body(), kGroupBody, kMaskBody);
      if (!rb->useGravity) r.body()->setGravity(btVector3(0, 0, 0));
    } else {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(r.shapes.top.get());
      object->setWorldTransform(pose);
      object->setFriction(material.friction);
      object->setRestitution(material.restitution);
      object->setUserPointer(&r);
      r.bt = std::move(object);
      world.addCollisionObject(r.bt.get(), kGroupStatic, kMaskStatic);
      // Static colliders count as asleep, so a sleeping body resting on one costs nothing.
      r.bt->setActivationState(ISLAND_SLEEPING);
    }
    Remember(r, o);
  }

  // A trigger has a Bullet object of its own even on an object with a Rigidbody. It does not move
  // with the body inside Bullet: PlaceMovedObjects brings it to the transform at the next step.
  void BuildTrigger(BodyRecord& r, GameObject& o, Collider& c) {
    RemoveFromWorld(r);
    ++r.generation;
    r.primary = c.handle();
    r.layer = std::clamp(c.layer, 0, kLayers - 1);
    r.dynamic = false;
    if (!MakeShapes(r, {&c}, o.transform().lossyScale(), false, {})) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(r.shapes.top.get());
    // Overlaps still produce contact points, which CollectTriggerOverlaps reads, but the solver
    // pushes nothing apart.
    object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object->setWorldTransform(BulletPose(o, r));
    object->setUserPointer(&r);
    r.bt = std::move(object);
    world.addCollisionObject(r.bt.get(), kGroupTrigger, kMaskTrigger);
    Remember(r, o);
  }

  // Mass, damping, gravity and the kinematic switch of a body from its Rigidbody.
  void ApplySettings(BodyRecord& r, const Rigidbody& rb, bool inWorld) {
    btRigidBody* body = r.body();
    if (!body) return;
    // Bullet sorts a body into its lists by its flags when it is added, so a body already in the
    // world is taken out while they change and added again below.
    if (inWorld) world.removeRigidBody(body);
    float mass = std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (r.shapes.top->getShapeType() == COMPOUND_SHAPE_PROXYTYPE &&
        static_cast<btCompoundShape*>(r.shapes.top.get())->getNumChildShapes() == 0)
      inertia = btVector3(1, 1, 1) * (0.4f * mass);
    else
      r.shapes.top->calculateLocalInertia(mass, inertia);
    int flags = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic) {
      // With no mass, contacts cannot push the body; its pose comes from the object's transform
      // alone.
      body->setMassProps(0, btVector3(0, 0, 0));
      body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setActivationState(DISABLE_DEACTIVATION);
    } else {
      body->setMassProps(mass, inertia);
      body->setCollisionFlags(flags);
      // A body that was kinematic is in DISABLE_DEACTIVATION, which activate does not overwrite;
      // without the forced change it could not fall asleep again.
      if (r.kinematic) body->forceActivationState(ACTIVE_TAG);
      body->activate(true);
    }
    body->updateInertiaTensor();
    // Forces added since the last step are dropped here too.
    body->clearForces();
    body->setDamping(DampingFromDrag(rb.drag), DampingFromDrag(rb.angularDrag));
    int bodyFlags = body->getFlags();
    body->setFlags(rb.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY
                                 : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    r.kinematic = rb.isKinematic;
    if (inWorld) {
      world.addRigidBody(body, kGroupBody, kMaskBody);
      // With BT_DISABLE_WORLD_GRAVITY set, addRigidBody leaves the body's gravity as it was, so
      // the earlier value has to be cleared by hand.
      if (!rb.useGravity) body->setGravity(btVector3(0, 0, 0));
    }
  }

  // Bodies moved from code go where they were put; kinematic bodies, static colliders and
  // triggers follow their transforms.
  void PlaceMovedObjects() {
    for (auto& rp : records) {
      BodyRecord& r = *rp;
      if (!r.bt) continue;
      GameObject* o = ResolveObject(r.object);
      if (!o) continue;
      Vector3 p = o->transform().position();
      Quaternion q = o->transform().rotation();
      // Exact comparison works because Remember stores the values read back from the transform,
      // not the ones Bullet computed.
      bool moved = !(p == r.writtenPosition) || !(q.x == r.writtenRotation.x && q.y == r.writtenRotation.y &&
                                                  q.z == r.writtenRotation.z && q.w == r.writtenRotation.w);
      // An unmoved body is left alone, so one that sleeps is not woken; a kinematic body is placed
      // at each step regardless.
      if (!moved && !(r.dynamic && r.kinematic)) continue;
      btTransform pose = BulletPose(*o, r);
      r.bt->setWorldTransform(pose);
      // Both poses are set, so that Bullet does not take the jump for motion from one to the
      // other.
      r.bt->setInterpolationWorldTransform(pose);
      r.writtenPosition = p;
      r.writtenRotation = q;
      if (r.dynamic) r.body()->activate(true);
      world.updateSingleAabb(r.bt.get());
    }
  }

  // Gathers the current overlaps from Bullet's contact manifolds, then walks them beside the
  // previous step's. Both maps are sorted by (trigger id, other id), so one pass is enough: with
  // (1,2) and (1,3) before and (1,3) and (1,4) now, it queues Exit for (1,2), Stay for (1,3) and
  // Enter for (1,4).
  void CollectTriggerOverlaps() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> now;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      auto* a = static_cast<BodyRecord*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<BodyRecord*>(m->getBody1()->getUserPointer());
      // Exactly one side must be a trigger; the swap below then makes it `a`.
      if (!a || !b || a->isTrigger() == b->isTrigger()) continue;
      if (b->isTrigger()) std::swap(a, b);
      // A body without colliders has a null primary, so there would be no collider to report.
      if (a->object == b->object || b->primary.IsNull()) continue;
      // Bullet also keeps contact points for shapes that are near but still apart, with a positive
      // distance; those do not count as overlap.
      bool inside = false;
      for (int j = 0; j < m->getNumContacts() && !inside; ++j)
        inside = m->getContactPoint(j).getDistance() <= 0;
      if (inside) now[{a->id, b->id}] = {a->trigger, b->primary};
    }
    auto was = overlaps.begin();
    auto is = now.begin();
    while (was != overlaps.end() || is != now.end()) {
      // The end tests come first, so neither iterator is read past the end of its map.
      if (is == now.end() || (was != overlaps.end() && was->first < is->first)) {
        pending.push_back({TriggerEventKind::Exit, was->second.trigger, was->second.other});
        ++was;
      } else if (was == overlaps.end() || is->first < was->first) {
        pending.push_back({TriggerEventKind::Enter, is->second.trigger, is->second.other});
        ++is;
      } else {
        pending.push_back({TriggerEventKind::Stay, is->second.trigger, is->second.other});
        ++was;
        ++is;
      }
    }
    overlaps = std::move(now);
  }

  // Objects take their bodies' poses, carried `ahead` seconds on along their velocities,
  // so that a frame drawn between two steps shows where the body is at the frame's time.
  void WritePoses(float ahead) {
    for (auto& rp : records) {
      BodyRecord& r = *rp;
      // Kinematic bodies and static objects take their pose from the transform, so nothing is
      // written back for them.
      if (!r.dynamic || r.kinematic || !r.bt) continue;
      GameObject* o = ResolveObject(r.object);
      if (!o) continue;
      btTransform pose = r.bt->getWorldTransform();
      // A sleeping body is not carried ahead and stays exactly where it came to rest.
      if (ahead > 0 && r.bt->isActive()) {
        btTransform predicted;
        btTransformUtil::integrateTransform(pose, r.body()->getLinearVelocity(),
                                            r.body()->getAngularVelocity(), ahead, predicted);
        pose = predicted;
      }
      // The reverse of BulletPose, from the Bullet origin back to the object's: an unturned body
      // at (0, 5, 0) with an offset of (0, 1, 0) puts the object at (0, 4, 0).
      pose.setOrigin(pose * ToBt(r.originOffset * -1.0f));
      o->transform().SetPosition(FromBt(pose.getOrigin()));
      o->transform().SetRotation(FromBt(pose.getRotation()));
      // Remembering the carried pose keeps PlaceMovedObjects from taking it for a move made by
      // code, so the next step goes on from the simulated pose.
      Remember(r, *o);
    }
  }

  static void Deliver(GameObject& receiver, TriggerEventKind kind, Collider& other) {
    // A callback may add or remove components, which would upset a loop over components() itself.
    // Each handle is resolved just before its turn, so a component destroyed or disabled by an
    // earlier callback is passed over.
    std::vector<SlotHandle> targets;
    for (const auto& c : receiver.components()) targets.push_back(c->handle());
    for (SlotHandle h : targets) {
      Component* c = ResolveComponent(h);
      if (!c || !c->isActiveAndEnabled()) continue;
      if (kind == TriggerEventKind::Enter)
        c->OnTriggerEnter(other);
      else if (kind == TriggerEventKind::Stay)
        c->OnTriggerStay(other);
      else
        c->OnTriggerExit(other);
    }
  }

  void DispatchEvents() {
    // The list is taken out first, so events queued from within a callback do not alter the one
    // being walked.
    auto events = std::move(pending);
    pending.clear();
    for (const TriggerEvent& e : events) {
      auto* trigger = static_cast<Collider*>(ResolveComponent(e.trigger));
      auto* other = static_cast<Collider*>(ResolveComponent(e.other));
      // Both colliders must still exist: if either has been destroyed, neither side hears of the
      // event, an Exit included.
      if (!trigger || !other) continue;
      Deliver(trigger->gameObject(), e.kind, *other);
      // The first delivery may have destroyed either collider, so both are looked up again before
      // the other side is told.
      trigger = static_cast<Collider*>(ResolveComponent(e.trigger));
      other = static_cast<Collider*>(ResolveComponent(e.other));
      if (trigger && other) Deliver(other->gameObject(), e.kind, *trigger);
    }
  }

  void Step() {
    // Records must match the components before poses are placed, and poses must be placed before
    // the simulation reads them.
    Sync();
    PlaceMovedObjects();
    const float dt = static_cast<float>(engine.fixedStep());
    // With 0 substeps Bullet advances by dt in a single step, without splitting or interpolating
    // the time itself.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    CollectTriggerOverlaps();
    // No look-ahead here: after a step the transforms hold the simulated poses, not the ones
    // carried ahead for drawing.
    WritePoses(0);
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

// Returns the engine's world, creating it on first use and hooking it into two frame slots: one
// for the step, one for poses and events.
PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* w = WorldOf(engine)) return *w;
  PhysicsWorld* world = new PhysicsWorld(engine);
  Worlds()[&engine].reset(world);
  Subsystem step;
  // The world is looked up at each run instead of being captured, so the step does nothing once
  // shutdown has erased it.
  step.run = [&engine] {
    if (PhysicsWorld* w = WorldOf(engine)) w->impl_->Step();
  };
  step.shutdown = [&engine] { Worlds().erase(&engine); };
  engine.SetSubsystem(FrameSlot::Physics, "physics", std::move(step));
  Subsystem events;
  events.run = [&engine] {
    PhysicsWorld* w = WorldOf(engine);
    if (!w) return;
    w->impl_->Sync();
    // For example, an interpolation of 0.5 with a step of 0.02 s carries the poses 0.01 s ahead.
    w->impl_->WritePoses(static_cast<float>(engine.interpolation() * engine.fixedStep()));
    w->impl_->DispatchEvents();
  };
  engine.SetSubsystem(FrameSlot::PhysicsEvents, "physics", std::move(events));
  return *world;
}

// Needs a current engine, as the pointer is dereferenced unchecked. Existing is the call for when
// there may be none; it creates nothing.
PhysicsWorld& PhysicsWorld::Current() { return Of(*Engine::Current()); }

PhysicsWorld* PhysicsWorld::Existing() {
  const Engine* engine = Engine::Current();
  return engine ? WorldOf(*engine) : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->world.setGravity(ToBt(g)); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
    Debug::LogError("physics: layer out of range (0-31): " + std::to_string(a) + ", " + std::to_string(b));
    return;
  }
  // Both halves are written to keep the matrix symmetric, because the filter reads only one of
  // them.
  auto set = [&](int x, int y) {
    if (collide)
      impl_->layerMatrix[x] |= 1u << y;
    else
      impl_->layerMatrix[x] &= ~(1u << y);
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return (impl_->layerMatrix[a] >> b) & 1u;
}

// Finds the nearest solid along the ray; triggers are not hit. `direction` need not be of unit
// length, but a zero vector gives no hit, and neither does a maxDistance that is zero, negative or
// NaN. Pending changes are synced first, so a collider enabled a moment ago can be hit.
std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, const GameObject* ignore) {
  float length = direction.Magnitude();
  if (length <= 0 || !(maxDistance > 0)) return std::nullopt;
  impl_->Sync();
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    std::uint32_t mask;
    SlotHandle ignored;
    Callback(const btVector3& from, const btVector3& to, std::uint32_t m, SlotHandle i)
        : ClosestRayResultCallback(from, to), mask(m), ignored(i) {
      m_collisionFilterGroup = kGroupQuery;
      m_collisionFilterMask = kMaskQuery;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      auto* r =
          static_cast<BodyRecord*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
      // One bit of the mask for each layer: 0b101 lets layers 0 and 2 through. Ignoring an object
      // leaves out all its solid colliders, since they share one record.
      return !r || (((mask >> r->layer) & 1u) && !(r->object == ignored));
    }
  };
  Vector3 dir = direction * (1.0f / length);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  Callback cb(from, to, layerMask, ignore ? ignore->handle() : SlotHandle{});
  // The default convex ray test loses centimetres on large boxes; GJK's stays exact.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = FromBt(cb.m_hitNormalWorld.normalized());
  // The fraction runs from 0 at the origin to 1 at maxDistance: 0.25 of 40 is a distance of 10.
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = ColliderOf(cb.m_collisionObject);
  return hit;
}

// Steps and delivers the events at once, outside the engine's frame slots.
void PhysicsWorld::StepOnce() {
  impl_->Step();
  impl_->DispatchEvents();
}

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::MarkDirty(GameObject& object) { impl_->MarkDirty(object); }

// Null when the object has no rigid body. Without rebuildPending, marked changes stay waiting and
// the result may be a body that the next Sync replaces. A rebuild destroys the body, so the
// pointer must not be kept across one.
btRigidBody* PhysicsWorld::BodyOf(GameObject& object, bool rebuildPending) {
  if (rebuildPending) impl_->Sync();
  BodyRecord* r = impl_->Find(Key(object.handle()), 0);
  return r ? r->body() : nullptr;
}

std::uint64_t PhysicsWorld::BodyGeneration(GameObject& object) {
  impl_->Sync();
  BodyRecord* r = impl_->Find(Key(object.handle()), 0);
  // 0 means that there is no Bullet object; a built one has at least 1, as the count rises before
  // each build.
  return r && r->bt ? r->generation : 0;
}

// Changes the body in place, so its pointer and generation stay as they are. Without a body it
// does nothing, and a later build reads the same fields.
void PhysicsWorld::ApplyRigidbodySettings(Rigidbody& rigidbody) {
  BodyRecord* r = impl_->Find(Key(rigidbody.gameObject().handle()), 0);
  if (!r || !r->body()) return;
  impl_->ApplySettings(*r, rigidbody, /*inWorld=*/true);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
int PhysicsWorld::QueryGroup() { return kGroupQuery; }
int PhysicsWorld::SolidMask() { return kMaskQuery; }

// Expects the user pointer to be a record or null. For a body made of several colliders the result
// is the first one, whichever part was hit.
Collider* PhysicsWorld::ColliderOf(const void* bulletCollisionObject) {
  if (!bulletCollisionObject) return nullptr;
  auto* r = static_cast<const BodyRecord*>(
      static_cast<const btCollisionObject*>(bulletCollisionObject)->getUserPointer());
  return r ? static_cast<Collider*>(ResolveComponent(r->primary)) : nullptr;
}

}  // namespace engine
