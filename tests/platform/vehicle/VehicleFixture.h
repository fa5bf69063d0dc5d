/*
 * Gives each driving test a fresh engine with level ground, and the helpers to put a car on it and
 * drive it. A test calls MakeVehicle, lets the springs come to rest with Settle, gives a command
 * with Drive, then steps engine_ and measures. The command holds over the following steps until
 * another replaces it.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleTypes.h"

namespace engine::testing {

// A flat world on the fixed 1/60 s clock and a scripted four-wheeled vehicle: a 1200 kg
// chassis box of 1.8 x 0.6 x 4 m with its centre of mass 0.25 m below the box's centre,
// on the package's default axles and powertrain.
class VehicleFixture : public ::testing::Test {
 protected:
  static constexpr float kMass = 1200;

  VehicleFixture() {
    RegisterPhysicsTypes();
    RegisterVehicleTypes();
    // Input state is static and outlives a test, so a key left down would carry into the next.
    Input::Reset();
    GameControllers::Reset();
    engine::SetUpEngine(engine_);
    engine_.CreateScene("Test");
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, so its top lies at y = 0.
    ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
  }

  GameObject* MakeVehicle(Vector3 position = {0, 1.2f, 0}, float headingDegrees = 0) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Player";
    car->transform().SetPosition(position);
    car->transform().SetEulerAngles({0, headingDegrees, 0});
    auto* box = car->AddComponent<BoxCollider>();
    box->size = {1.8f, 0.6f, 4.0f};
    // Half the height, which puts the box's underside at the origin; the centre of mass is then at
    // 0.3 - 0.25 = 0.05.
    box->center = {0, 0.3f, 0};
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = kMass;
    rb->centerOfMass = {0, 0.05f, 0};
    rb->angularDrag = 0.1f;
    auto* v = car->AddComponent<Vehicle>();
    v->readPlayerInput = false;
    for (int i = 0; i < 4; ++i) {
      GameObject* wheel = GameObject::Create("Wheel" + std::to_string(i), car);
      // Order matters: 0 and 1 belong to the front axle, 2 and 3 to the rear.
      v->wheelModels.push_back(wheel);
    }
    return car;
  }

  static Vehicle& V(GameObject* car) { return *car->GetComponent<Vehicle>(); }
  // Counts falling and sliding too and is never negative, whereas the vehicle's own speed() goes
  // below zero in reverse.
  static float Speed(GameObject* car) { return car->GetComponent<Rigidbody>()->velocity().Magnitude(); }
  static Vector3 Up(GameObject* car) { return car->transform().rotation() * Vector3{0, 1, 0}; }
  void Drive(GameObject* car, float throttle, float brake, float steer, bool handbrake = false) {
    V(car).SetCommand({throttle, brake, steer, handbrake});
  }
  void Settle() { engine_.RunFor(2); }

  Engine engine_;
};

}  // namespace engine::testing
