#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Math.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Engine;
class GameObject;
class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Collider* collider = nullptr;
};

// One Bullet world per engine, made by the engine's set-up (SetUpEngine) and gone when the
// engine shuts down. Asking for the world of an engine that was not set up is a programming
// error: it is reported and the program stops, rather than a world joining the frame unseen.
//
// The set-up steps it in the engine's fixed-step physics slot, after the components'
// FixedUpdate (FixedStep). Each step: bodies whose transform was moved from code are placed
// there, Bullet steps, the objects take their bodies' poses, and the trigger overlaps are
// compared with the last step's. Once the frame's steps are done (the physics-events slot,
// FinishFrame), the objects' transforms are carried on to the frame's time along their
// velocities for drawing, and the trigger events of the steps are dispatched in step order;
// within a step, by trigger and then by the other collider, in the order they joined the
// world. So the same inputs replay the same events in the same order.
//
// Colliders and rigid bodies join and leave the world as their objects activate and
// deactivate; changes made during a frame take effect before the next step.
class PhysicsWorld {
 public:
  static constexpr int kLayers = 32;

  // Makes the world of `engine` (the engine's set-up); a second call keeps the first world.
  static PhysicsWorld& Create(Engine& engine);
  // Removes the world of `engine` (its shutdown): from then on Existing() finds none.
  static void Remove(const Engine& engine);
  // The world of `engine`; the engine must have been set up.
  static PhysicsWorld& Of(Engine& engine);
  // The world of the current engine; it must have been set up.
  static PhysicsWorld& Current();
  // The current engine's world if it has one (none before the set-up or after the shutdown).
  static PhysicsWorld* Existing();
  static PhysicsWorld* Existing(const Engine& engine);

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  // Whether colliders on layers a and b meet (both ways). Every pair meets at first.
  // Takes effect for overlaps that begin after the call.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // The nearest solid (non-trigger) collider along the ray within maxDistance whose layer
  // is in layerMask, passing over the colliders of `ignore` (a vehicle's own chassis).
  std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                    std::uint32_t layerMask = 0xFFFFFFFFu,
                                    const GameObject* ignore = nullptr);

  // The physics slot's work: one fixed step, its trigger events kept for FinishFrame.
  void FixedStep();
  // The physics-events slot's work, once the frame's fixed steps are done: poses carried on to
  // the frame's time for drawing, then the steps' trigger events dispatched.
  void FinishFrame();
  // One fixed step now, with its trigger events dispatched (benchmarks, tools).
  void StepOnce();
  std::uint64_t stepCount() const;

  // For the physics and vehicle components.
  // The object's colliders or rigid body changed: rebuilt before the next step.
  void MarkDirty(GameObject& object);
  // The object's Bullet body (after any pending rebuild, unless told not to); null when it
  // has none.
  btRigidBody* BodyOf(GameObject& object, bool rebuildPending = true);
  // Counts rebuilds of the object's body, so that a holder of its btRigidBody* knows when
  // to take the new one. 0 when it has none.
  std::uint64_t BodyGeneration(GameObject& object);
  void ApplyRigidbodySettings(Rigidbody& rigidbody);
  btDiscreteDynamicsWorld& bullet();
  // The collision groups the package uses, for ray queries of its own (wheel rays).
  static int QueryGroup();
  static int SolidMask();
  // The collider a Bullet object stands for (its first solid collider), or null.
  static Collider* ColliderOf(const void* bulletCollisionObject);

  struct Impl;

 private:
  explicit PhysicsWorld(Engine& engine);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
