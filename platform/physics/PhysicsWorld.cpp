/*
 * Runs one Bullet world per engine and keeps it in line with the scene's objects. Changes to
 * colliders and bodies mark their object dirty; Sync later rebuilds its records, before a step, a
 * ray or a body look-up that needs them current. Each step places objects moved from code,
 * simulates, collects trigger overlaps and writes poses back; FinishFrame then carries the poses
 * on to the frame's time and sends the events. Bullet objects point back to their BodyRecord,
 * which is how filters, rays and ColliderOf get from Bullet to the engine.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BodyBuilder.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerTracker.h"

namespace engine {
namespace {

// Decides whether two objects whose bounds overlap become a pair at all: first by collision group,
// then by object and layer. A rejected pair never reaches contact finding, so it yields no trigger
// event either.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const std::array<std::uint32_t, PhysicsWorld::kLayers>& matrix) : matrix_(matrix) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Both sides must accept each other. A trigger (group 4, mask 1) and a static collider (group
    // 2, mask 9) fail this, a trigger and a body (group 1, mask 15) pass.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<BodyRecord*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<BodyRecord*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    // An object without a record has no layer, so the groups alone decide.
    if (!a || !b) return true;
    if (a->object == b->object) return false;  // an object's trigger and its own body
    // Looking up one direction is enough because SetLayerCollision keeps the matrix symmetric. The
    // shift is in range because BodyBuilder clamps layers to 0-31.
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

// The world's parts: Bullet's world with the layer filter, the records of which objects have
// Bullet objects (rebuilt when marked dirty), the builder that makes those objects, the poses
// passed between objects and bodies each step, and the trigger events.
struct PhysicsWorld::Impl {
  // The order of these members matters: the Bullet world takes the parts declared above it, and
  // the filter and builder hold references to members above them.
  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::array<std::uint32_t, kLayers> layerMatrix;
  LayerFilter filter{layerMatrix};

  // Held by pointer so that a record's address survives the vector's growth; byKey and Bullet's
  // user pointers rely on it.
  std::vector<std::unique_ptr<BodyRecord>> records;                      // by id
  // The trigger key is 0 for the solid record. Being sorted, the map keeps an object's records
  // side by side, the solid one first.
  std::map<std::pair<std::uint64_t, std::uint64_t>, BodyRecord*> byKey;  // (object, trigger)
  // The set keeps an object from being queued twice; the vector keeps the order of marking, in
  // which new records get their ids.
  std::set<std::uint64_t> dirtyKeys;
  std::vector<SlotHandle> dirty;
  std::uint64_t nextId = 1;

  BodyBuilder builder{world};
  TriggerTracker triggerEvents;

  std::uint64_t steps = 0;

  explicit Impl(Engine& e) : engine(e) {
    // Every bit set: all layers collide until told otherwise.
    layerMatrix.fill(0xFFFFFFFFu);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
  }

  ~Impl() {
    // The Bullet world holds bare pointers to these objects, so they leave it before they are
    // freed.
    for (auto& r : records) builder.RemoveFromWorld(*r);
    records.clear();
    // The filter is destroyed before the Bullet world, which must not be left pointing to it.
    world.getPairCache()->setOverlapFilterCallback(nullptr);
  }

  void Erase(BodyRecord* r) {
    builder.RemoveFromWorld(*r);
    // The keys are read from the record, so this comes before the line that frees it.
    byKey.erase({Key(r->object), Key(r->trigger)});
    std::erase_if(records, [r](const auto& p) { return p.get() == r; });
  }

  void MarkDirty(GameObject& o) {
    if (dirtyKeys.insert(Key(o.handle())).second) dirty.push_back(o.handle());
  }

  void Sync() {
    while (!dirty.empty()) {
      // Queue and set are emptied before rebuilding, so an object marked during a rebuild is
      // queued afresh and handled by another pass of the loop.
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
    // An object that is gone, inactive or being destroyed leaves both lists empty and rb null, so
    // the code below erases all its records.
    if (o && o->activeInHierarchy() && !o->IsDestroying()) {
      for (Collider* c : o->GetComponents<Collider>())
        if (Running(c)) (c->isTrigger ? triggers : solids).push_back(c);
      rb = o->GetComponent<Rigidbody>();
      if (!Running(rb)) rb = nullptr;
    }
    const std::uint64_t ok = Key(h);
    // Trigger records of colliders no longer running go.
    std::vector<BodyRecord*> stale;
    // Starts at the object's solid record, if there is one, and walks its triggers. Stale ones are
    // gathered first because Erase would invalidate the iterator.
    for (auto it = byKey.lower_bound({ok, 0}); it != byKey.end() && it->first.first == ok; ++it) {
      BodyRecord* r = it->second;
      if (!r->isTrigger()) continue;
      bool keep = std::any_of(triggers.begin(), triggers.end(),
                              [&](Collider* c) { return c->handle() == r->trigger; });
      if (!keep) stale.push_back(r);
    }
    for (BodyRecord* r : stale) Erase(r);

    BodyRecord* solid = Find(ok, 0);
    // A rigid body without colliders still gets a record, since it has to move.
    if (solids.empty() && !rb) {
      if (solid) Erase(solid);
    } else {
      // An existing record is reused and keeps its id, so a rebuild does not change the object's
      // place in the event order.
      if (!solid) solid = Add(h, {});
      builder.BuildSolid(*solid, *o, solids, rb);
    }
    for (Collider* c : triggers) {
      BodyRecord* r = Find(ok, Key(c->handle()));
      if (!r) r = Add(h, c->handle());
      builder.BuildTrigger(*r, *o, *c);
    }
  }

  BodyRecord* Find(std::uint64_t objectKey, std::uint64_t triggerKey) {
    auto it = byKey.find({objectKey, triggerKey});
    return it == byKey.end() ? nullptr : it->second;
  }

  BodyRecord* Add(SlotHandle object, SlotHandle trigger) {
    auto r = std::make_unique<BodyRecord>();
    // Ids only grow and records join at the end, which keeps the vector sorted by id.
    r->id = nextId++;
    r->object = object;
    r->trigger = trigger;
    BodyRecord* raw = r.get();
    records.push_back(std::move(r));
    byKey[{Key(object), Key(trigger)}] = raw;
    return raw;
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
      // An exact comparison is right here: Remember stored the very values the transform returned,
      // so any difference means that something else has set it since.
      bool moved = !(p == r.writtenPosition) || !(q.x == r.writtenRotation.x && q.y == r.writtenRotation.y &&
                                                  q.z == r.writtenRotation.z && q.w == r.writtenRotation.w);
      if (!moved && !(r.dynamic && r.kinematic)) continue;
      btTransform pose = BodyBuilder::BulletPose(*o, r);
      r.bt->setWorldTransform(pose);
      r.bt->setInterpolationWorldTransform(pose);
      r.writtenPosition = p;
      r.writtenRotation = q;
      // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
      if (r.dynamic) r.body()->activate(true);
      world.updateSingleAabb(r.bt.get());
    }
  }

  // Objects take their bodies' poses, carried `ahead` seconds on along their velocities,
  // so that a frame drawn between two steps shows where the body is at the frame's time.
  void WritePoses(float ahead) {
    for (auto& rp : records) {
      BodyRecord& r = *rp;
      // Kinematic bodies are left out because their transforms drive them, not the other way
      // round.
      if (!r.dynamic || r.kinematic || !r.bt) continue;
      GameObject* o = ResolveObject(r.object);
      if (!o) continue;
      // Prediction starts from the simulated pose, not from the object's, so it does not build up
      // over frames. At 2 units per second, 0.01 seconds ahead moves the object 0.02 units past
      // its body.
      btTransform pose = r.bt->getWorldTransform();
      if (ahead > 0 && r.bt->isActive()) {
        btTransform predicted;
        btTransformUtil::integrateTransform(pose, r.body()->getLinearVelocity(),
                                            r.body()->getAngularVelocity(), ahead, predicted);
        pose = predicted;
      }
      // From the centre of mass back to the object's origin: with an offset of (0, 0.5, 0), an
      // unrotated body at height 3 puts the object at 2.5.
      pose.setOrigin(pose * ToBt(r.originOffset * -1.0f));
      o->transform().SetPosition(FromBt(pose.getOrigin()));
      o->transform().SetRotation(FromBt(pose.getRotation()));
      // Without this the next step would take the predicted pose for a move from code and shift
      // the body there.
      BodyBuilder::Remember(r, *o);
    }
  }

  void Step() {
    // Rebuilding comes first so that new objects take part in this step.
    Sync();
    PlaceMovedObjects();
    const float dt = static_cast<float>(engine.fixedStep());
    // With 0 substeps Bullet advances exactly once by dt, with no time accumulator of its own; the
    // engine's fixed step does the pacing.
    world.stepSimulation(dt, 0, dt);
    ++steps;
    triggerEvents.CollectOverlaps(dispatcher);
    // No prediction here: code that runs between steps reads the simulated poses.
    WritePoses(0);
  }
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Create(Engine& engine) {
  if (PhysicsWorld* w = WorldOf(engine)) return *w;
  PhysicsWorld* world = new PhysicsWorld(engine);
  Worlds()[&engine].reset(world);
  return *world;
}

// Destroys the world with its Bullet objects, so pointers from BodyOf or bullet() die with it.
// Does nothing for an engine without a world.
void PhysicsWorld::Remove(const Engine& engine) { Worlds().erase(&engine); }

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* w = WorldOf(engine)) return *w;
  // No world joins the frame by itself: the engine's set-up makes it and gives it its slots.
  Debug::LogError("physics: this engine has no physics world; make the engine with SetUpEngine before its "
                  "scenes use colliders, rigid bodies or rays");
  std::abort();
}

PhysicsWorld& PhysicsWorld::Current() {
  Engine* engine = Engine::Current();
  if (!engine) {
    Debug::LogError("physics: there is no engine; make one with SetUpEngine before using physics");
    std::abort();
  }
  return Of(*engine);
}

// Unlike Of, answers null when the engine has no world instead of ending the program.
PhysicsWorld* PhysicsWorld::Existing(const Engine& engine) { return WorldOf(engine); }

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
  // Written in both directions by the calls below, which gives the symmetry LayerFilter counts on.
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

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                std::uint32_t layerMask, const GameObject* ignore) {
  float length = direction.Magnitude();
  // The negated test also turns away a NaN distance.
  if (length <= 0 || !(maxDistance > 0)) return std::nullopt;
  // Colliders added or changed since the last step are built before the ray is cast. A transform
  // changed without a rebuild counts from the next step on.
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
      // The base test compares groups; kMaskQuery lacks the trigger group, so rays pass through
      // triggers.
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      auto* r =
          static_cast<BodyRecord*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
      return !r || (((mask >> r->layer) & 1u) && !(r->object == ignored));
    }
  };
  // Made unit length so that the hit fraction times maxDistance is a true distance: direction (0,
  // 0, 5), maxDistance 20 and fraction 0.25 give 5.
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
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.collider = ColliderOf(cb.m_collisionObject);
  return hit;
}

void PhysicsWorld::FixedStep() { impl_->Step(); }

void PhysicsWorld::FinishFrame() {
  impl_->Sync();
  // An interpolation of 0.5 with a fixed step of 0.02 carries the poses 0.01 seconds ahead.
  impl_->WritePoses(static_cast<float>(impl_->engine.interpolation() * impl_->engine.fixedStep()));
  // Sent after the poses are written, so handlers see objects where this frame shows them.
  impl_->triggerEvents.DispatchEvents();
}

void PhysicsWorld::StepOnce() {
  impl_->Step();
  impl_->triggerEvents.DispatchEvents();
}

std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::MarkDirty(GameObject& object) { impl_->MarkDirty(object); }

// Null for a static object as well as for one without a record. The pointer holds until the object
// is next rebuilt; with rebuildPending false, a rebuild may already be waiting.
btRigidBody* PhysicsWorld::BodyOf(GameObject& object, bool rebuildPending) {
  if (rebuildPending) impl_->Sync();
  BodyRecord* r = impl_->Find(Key(object.handle()), 0);
  return r ? r->body() : nullptr;
}

std::uint64_t PhysicsWorld::BodyGeneration(GameObject& object) {
  impl_->Sync();
  BodyRecord* r = impl_->Find(Key(object.handle()), 0);
  // The first build makes the generation 1, which leaves 0 free for an object without a Bullet
  // object. A changed number tells a holder of the body pointer to fetch it again.
  return r && r->bt ? r->generation : 0;
}

void PhysicsWorld::ApplyRigidbodySettings(Rigidbody& rigidbody) {
  // No Sync is needed: a rebuild still waiting applies the current settings itself. The body is
  // changed in place, so its pointer and generation stay as they are.
  BodyRecord* r = impl_->Find(Key(rigidbody.gameObject().handle()), 0);
  if (!r || !r->body()) return;
  impl_->builder.ApplySettings(*r, rigidbody, /*inWorld=*/true);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
int PhysicsWorld::QueryGroup() { return kGroupQuery; }
int PhysicsWorld::SolidMask() { return kMaskQuery; }

Collider* PhysicsWorld::ColliderOf(const void* bulletCollisionObject) {
  if (!bulletCollisionObject) return nullptr;
  auto* r = static_cast<const BodyRecord*>(
      static_cast<const btCollisionObject*>(bulletCollisionObject)->getUserPointer());
  // Gives the object's first solid collider, whichever of its shapes was touched; for a trigger
  // record, the trigger itself. The cast holds because BodyBuilder fills primary from colliders
  // alone.
  return r ? static_cast<Collider*>(ResolveComponent(r->primary)) : nullptr;
}

}  // namespace engine
