// One physics step of a driving vehicle on a 256 x 256 heightfield with 50 dynamic props:
// the engine's frame (FixedUpdate of the vehicle, the world's step with its pose and
// trigger bookkeeping) beside the same world in plain Bullet with its own raycast vehicle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Terrain.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleTypes.h"

namespace {

constexpr int kSamples = 256;
constexpr float kExtent = 256;  // metres: one sample a metre
constexpr float kHeightScale = 20;
constexpr int kProps = 50;
constexpr int kWarmUpSteps = 600;  // 10 s: the props have come to rest and sleep

// Ranges from 0.3 to 7.7 m (4 - 2.5 - 1.2 to 4 + 2.5 + 1.2), so dividing by kHeightScale always
// fits an unsigned 16-bit sample. Raising the amplitudes past 0 or 20 m would break that.
float HeightAt(int col, int row) {
  return 4 + 2.5f * std::sin(col * 0.05f) * std::cos(row * 0.043f) + 1.2f * std::sin((col + row) * 0.02f);
}

// Row by row, with the column changing fastest. A height of 4 m is stored as 4 / 20 * 65535 =
// 13107.
std::vector<std::uint16_t> Samples() {
  std::vector<std::uint16_t> s;
  for (int row = 0; row < kSamples; ++row)
    for (int col = 0; col < kSamples; ++col)
      s.push_back(static_cast<std::uint16_t>(std::lround(HeightAt(col, row) / kHeightScale * 65535)));
  return s;
}

// Where prop i stands: a ring round the middle of the map, clear of the vehicle's path.
btVector3 PropPlace(int i) {
  // 50 steps of 0.1256 rad make 6.28, one full turn, so neighbours stand about 3.8 m apart and the
  // 0.8 m boxes start without touching.
  float a = i * 0.1256f;
  float x = 128 + 30 * std::cos(a), z = 128 + 30 * std::sin(a);
  return {x, HeightAt(int(x), int(z)) + 1.5f, z};
}

void EngineStep(benchmark::State& state) {
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterVehicleTypes();
  engine::Engine e;
  engine::SetUpEngine(e);
  e.CreateScene("Bench");
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  // Inactive while it is put together, so the heightmap is already set when the terrain and its
  // collider become active.
  ground->SetActive(false);
  auto* terrain = ground->AddComponent<engine::Terrain>();
  terrain->SetHeightmap(
      *engine::Heightmap::FromSamples(kSamples, kSamples, Samples(), {kExtent, kExtent, kHeightScale}));
  ground->AddComponent<engine::TerrainCollider>();
  ground->SetActive(true);
  for (int i = 0; i < kProps; ++i) {
    engine::GameObject* prop = engine::GameObject::Create("Prop");
    btVector3 p = PropPlace(i);
    prop->transform().SetPosition({p.x(), p.y(), p.z()});
    // Full edge lengths here; the Bullet shapes below take half of them.
    prop->AddComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    prop->AddComponent<engine::Rigidbody>()->mass = 40;
  }
  engine::GameObject* car = engine::GameObject::Create("Car");
  car->transform().SetPosition({60, HeightAt(60, 60) + 1.5f, 60});
  car->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 4};
  car->AddComponent<engine::Rigidbody>()->mass = 1200;
  auto* vehicle = car->AddComponent<engine::Vehicle>();
  vehicle->readPlayerInput = false;
  vehicle->SetCommand({0.3f, 0, 1, false});  // circling at a trot, well clear of the props
  e.RunFrames(kWarmUpSteps);
  for (auto _ : state) e.RunFrames(1);
  // Read after the timing to show whether the two benchmarks carried the same load: props still
  // awake would add contact work to each step.
  int asleep = 0;
  for (engine::GameObject* root : engine::LoadedRoots())
    if (root->name == "Prop") asleep += root->GetComponent<engine::Rigidbody>()->IsSleeping();
  state.counters["props_asleep"] = asleep;
}
// A fixed count makes both benchmarks time the same stretch of driving. Each repetition calls the
// function again, so it rebuilds the world and repeats the warm-up.
BENCHMARK(EngineStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// The same terrain samples, prop places, masses and warm-up as EngineStep, without the engine's
// objects around them. The world is declared after the parts it points to, so it is destroyed
// before them.
void PlainBulletStep(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));

  // Decoded from the same 16-bit samples, so both benchmarks drive over the same rounded heights.
  // The shape keeps a pointer to this data rather than a copy, so the vector must outlive it and
  // stay unchanged.
  std::vector<float> heights;
  float lo = 1e9f, hi = -1e9f;
  for (std::uint16_t s : Samples()) {
    heights.push_back(s / 65535.0f * kHeightScale);
    lo = std::min(lo, heights.back());
    hi = std::max(hi, heights.back());
  }
  btHeightfieldTerrainShape terrain(kSamples, kSamples, heights.data(), lo, hi, 1, false);
  // 256 samples bound 255 cells, so each cell is 256 / 255 = 1.004 m wide for the terrain to span
  // the full extent.
  terrain.setLocalScaling(btVector3(kExtent / (kSamples - 1), 1, kExtent / (kSamples - 1)));
  btCollisionObject ground;
  ground.setCollisionShape(&terrain);
  // Bullet centres a heightfield on the middle of its bounds, so the object is moved by half the
  // extent and by the middle height. With lo 1 and hi 7, a 7 m sample lies at local 3 and returns
  // to 7 in the world.
  ground.setWorldTransform(
      btTransform(btQuaternion::getIdentity(), btVector3(kExtent / 2, (lo + hi) / 2, kExtent / 2)));
  world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  // Bullet skips a pair only when neither object is active, and a new collision object starts
  // active.
  ground.setActivationState(ISLAND_SLEEPING);  // as the engine does: sleeping props on it cost nothing

  btBoxShape propShape(btVector3(0.4f, 0.4f, 0.4f));
  btVector3 propInertia;
  propShape.calculateLocalInertia(40, propInertia);
  std::vector<std::unique_ptr<btRigidBody>> props;
  for (int i = 0; i < kProps; ++i) {
    btRigidBody::btRigidBodyConstructionInfo info(40, nullptr, &propShape, propInertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), PropPlace(i));
    info.m_friction = 0.6f;  // the engine's default material
    props.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(props.back().get());
  }

  btBoxShape chassisShape(btVector3(0.9f, 0.3f, 2));
  btVector3 chassisInertia;
  chassisShape.calculateLocalInertia(1200, chassisInertia);
  btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &chassisShape, chassisInertia);
  info.m_startWorldTransform =
      btTransform(btQuaternion::getIdentity(), btVector3(60, HeightAt(60, 60) + 1.5f, 60));
  btRigidBody chassis(info);
  // A chassis that fell asleep would stop being moved by the wheel forces.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  // Right is x, up is y and forward is z, matching the wheel positions below.
  vehicle.setCoordinateSystem(0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    // Wheels 0 and 1 are the front pair at z 1.3, 2 and 3 the rear pair; odd ones sit at positive
    // x.
    btVector3 at(i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f);
    vehicle.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f, tuning, i < 2);
  }
  // The world updates the vehicle inside each step; without this the wheels would neither carry
  // nor drive the chassis.
  world.addAction(&vehicle);
  auto step = [&] {
    // Drives the rear pair and steers the front pair.
    for (int i = 2; i < 4; ++i) vehicle.applyEngineForce(500, i);
    for (int i = 0; i < 2; ++i) vehicle.setSteeringValue(0.5f, i);
    // Zero substeps makes Bullet advance by exactly the time given, one step a call, with no
    // leftover time carried over.
    world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) step();
  for (auto _ : state) step();
  int asleep = 0;
  for (auto& p : props) asleep += !p->isActive();
  state.counters["props_asleep"] = asleep;
  // The bodies are declared after the world and so are destroyed first; they must leave it before
  // that.
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  for (auto& p : props) world.removeRigidBody(p.get());
  world.removeCollisionObject(&ground);
}
BENCHMARK(PlainBulletStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
