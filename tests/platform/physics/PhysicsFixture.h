#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/setup/EngineSetUp.h"

namespace engine::testing {

// An engine on the fixed 1/60 s clock with the physics types registered and helpers to
// place static boxes and falling bodies.
class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    RegisterPhysicsTypes();
    SetUpEngine(engine_);
    engine_.CreateScene("Test");
  }

  GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // Colliders read their fields when the world next builds the object, so fields set
  // right after AddComponent (before the next step) count.
  GameObject* Body(const std::string& name, Vector3 position, Vector3 size, float mass = 1) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<Rigidbody>()->mass = mass;
    return o;
  }

  GameObject* Ground() { return StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

  PhysicsWorld& world() { return PhysicsWorld::Current(); }

  Engine engine_;
};

}  // namespace engine::testing
