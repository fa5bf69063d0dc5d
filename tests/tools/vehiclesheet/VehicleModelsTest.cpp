// The ten vehicle files as drawn: settled on flat ground, every part's model loads, each wheel's
// drawn tyre is the size of the wheel the physics rolls and touches the ground, and the body
// keeps clear of the wheels, steered or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/Vehicle.h"
#include "tests/support/TempFolder.h"
#include "tools/vehiclesheet/VehicleTrials.h"

namespace vehiclesheet {
namespace {

// Walks the whole subtree, `object` included, and appends to `out` without clearing it. The
// pointers are borrowed and hold only while the scene's objects live.
void CollectMeshes(engine::GameObject& object, std::vector<engine::MeshRenderer*>& out) {
  for (auto* mesh : object.GetComponents<engine::MeshRenderer>()) out.push_back(mesh);
  for (auto* child : object.children()) CollectMeshes(*child, out);
}

// Climbs from `part` itself, so a mesh placed directly on the wheel object counts as within it;
// running out of parents gives false.
bool Within(const engine::GameObject* part, const engine::GameObject* wheel) {
  for (; part; part = part->parent())
    if (part == wheel) return true;
  return false;
}

TEST(VehicleModels, SettledOnTheGroundTyresFitTheirWheelsAndTheBodyClearsThem) {
  RegisterTrialTypes();
  const std::filesystem::path assets = std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets";
  const TempFolder folder("vehiclemodels");
  for (int n = 1; n <= 10; ++n) {
    char file[64];
    std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", n);
    SCOPED_TRACE(file);
    engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(engine);
    // The ground box is 1 m thick and centred at y = -0.5, so its top lies at y = 0, the height
    // the tyres are checked against below. The car starts above it and drops.
    const nlohmann::json scene = {
        {"objects", nlohmann::json::array({
                        {{"name", "Ground"},
                         {"position", {0, -0.5, 0}},
                         {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}})}},
                        {{"include", file}, {"name", "Car"}, {"position", {0, 1.5, 0}}},
                    })}};
    // The unnamed stream closes at the end of this statement, so the scene is fully on disk before
    // it is loaded.
    std::ofstream(folder / "Models.json") << scene.dump();
    engine::SceneManager::SetAssetsFolder(assets);
    engine::SceneManager::SetScenesFolder(folder.Path());
    ASSERT_EQ(engine::SceneManager::LoadSceneNow("Models").error(), "");
    engine::GameObject* car = engine::GameObject::Find("Car");
    ASSERT_TRUE(car);
    auto* vehicle = car->GetComponent<engine::Vehicle>();
    ASSERT_TRUE(vehicle);
    // The test steers through SetCommand further down, so player input must not drive the vehicle.
    vehicle->readPlayerInput = false;
    engine.RunFor(2);

    std::vector<engine::MeshRenderer*> meshes;
    CollectMeshes(*car, meshes);
    for (const engine::MeshRenderer* m : meshes) EXPECT_TRUE(m->mesh()) << m->gameObject().Path() << " has no mesh";
    // Meshes are dereferenced from here on, so a missing one has to end the test. The loop above
    // only expects, so it names every missing mesh first.
    if (HasFailure()) return;

    ASSERT_EQ(vehicle->wheelModels.size(), 4u);
    // Filled wheel by wheel in the loop below and then read by `clashes`, which therefore has to
    // run after that loop.
    std::array<float, 4> halfWidths{};
    for (size_t i = 0; i < 4; ++i) {
      const engine::GameObject* wheel = vehicle->wheelModels[i].Get();
      ASSERT_TRUE(wheel);
      // Wheel models 0 and 1 are matched with the front axle, 2 and 3 with the rear.
      const engine::Axle& axle = i < 2 ? vehicle->front : vehicle->rear;
      // The wheel's own meshes: how far they reach from its axis, how wide, how low.
      float reach = 0, lowest = 1e9f;
      for (const engine::MeshRenderer* m : meshes) {
        if (!Within(&m->gameObject(), wheel)) continue;
        for (const engine::MeshVertex& v : m->mesh()->vertices) {
          const engine::Vector3 world = m->transform().TransformPoint(v.position);
          // In the wheel's own space x runs along the axle, so hypot(y, z) is the distance from
          // the axis however far the wheel has rolled or steered. The height above ground needs
          // the world position instead.
          const engine::Vector3 local = wheel->transform().InverseTransformPoint(world);
          reach = std::max(reach, std::hypot(local.y, local.z));
          halfWidths[i] = std::max(halfWidths[i], std::fabs(local.x));
          lowest = std::min(lowest, world.y);
        }
      }
      // One per cent either way: a wheel of radius 0.4 m may be drawn 4 mm larger or smaller.
      EXPECT_NEAR(reach, axle.wheelRadius, 0.01f * axle.wheelRadius) << wheel->name;
      EXPECT_NEAR(lowest, 0, 0.03f) << wheel->name << " does not stand on the ground";
    }
    // No part of the body reaches into a tyre, straight ahead or steered to either lock: points
    // along every edge of every body triangle stay out of each wheel's cylinder.
    const auto clashes = [&](size_t i) {
      const engine::GameObject* wheel = vehicle->wheelModels[i].Get();
      const float radius = (i < 2 ? vehicle->front : vehicle->rear).wheelRadius;
      int inside = 0;
      for (const engine::MeshRenderer* m : meshes) {
        // Leaves out only this wheel's own meshes, which fill its cylinder by design; the other
        // wheels' meshes are tested along with the body.
        if (Within(&m->gameObject(), wheel)) continue;
        const engine::MeshData& data = *m->mesh();
        // Written as t + 2 < size so that an empty index list cannot wrap round below zero.
        for (size_t t = 0; t + 2 < data.indices.size(); t += 3)
          for (int e = 0; e < 3; ++e) {
            const engine::Vector3 a = data.vertices[data.indices[t + size_t(e)]].position;
            const engine::Vector3 b = data.vertices[data.indices[t + size_t(e + 1) % 3]].position;
            // Samples the edge at 0, 1/8, up to 7/8 of its length. The end point b is left out
            // because the triangle's next edge starts there.
            for (int k = 0; k < 8; ++k) {
              const engine::Vector3 p = a + (b - a) * (float(k) / 8);
              const engine::Vector3 local = wheel->transform().InverseTransformPoint(m->transform().TransformPoint(p));
              // Counts sample points, not triangles, so a shared corner may count several times;
              // the checks only ask whether the count is zero.
              if (std::fabs(local.x) < halfWidths[i] && std::hypot(local.y, local.z) < radius) ++inside;
            }
          }
      }
      return inside;
    };
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(clashes(i), 0) << vehicle->wheelModels[i].Get()->name << " straight";
    for (float steer : {-1.0f, 1.0f}) {
      vehicle->SetCommand({0, 0, steer, false});
      engine.RunFor(0.5);
      // Makes sure the wheels really turned before clearance is judged: with a 30 degree lock,
      // they must stand beyond 27. Otherwise the check below could pass on wheels still nearly
      // straight.
      ASSERT_GT(std::fabs(vehicle->steerAngle()), vehicle->maxSteerAngle * 0.9f);
      for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(clashes(i), 0) << vehicle->wheelModels[i].Get()->name << " steered " << steer;
    }
  }
}

}  // namespace
}  // namespace vehiclesheet
