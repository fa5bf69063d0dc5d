// Frames per second of one vehicle file on the garage's turntable, filling much of the view (the
// closest a player sees a vehicle), drawn offscreen through the GL ES 3 renderer: what a
// vehicle's parts cost in draws and triangles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "OffscreenFrames.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/VehicleTypes.h"
#include "tests/support/TempFolder.h"

namespace {

void BM_GarageFrame(benchmark::State& state) {
  engine::RegisterAudioTypes();
  engine::RegisterRenderTypes();
  engine::RegisterPhysicsTypes();
  engine::RegisterVehicleTypes();
  char file[64];
  std::snprintf(file, sizeof file, "vehicles/Vehicle%02d.json", int(state.range(2)));
  const nlohmann::json scene = {
      {"objects",
       nlohmann::json::array({
           {{"name", "Camera"},
            {"position", {0, 2.9, -10.5}},
            {"rotation", {11, 0, 0}},
            {"components", nlohmann::json::array({{{"type", "Camera"}, {"fieldOfView", 50}}})}},
           {{"name", "Sun"},
            {"rotation", {48, -35, 0}},
            {"components", nlohmann::json::array({{{"type", "Light"}}})}},
           {{"name", "Floor"},
            {"components",
             nlohmann::json::array({{{"type", "MeshRenderer"}, {"shape", "Plane"}, {"size", {60, 1, 60}}}})}},
           {{"include", file},
            {"name", "Model"},
            {"position", {0, 0.8, 0}},
            {"rotation", {0, 145, 0}},
            {"components", nlohmann::json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                                                   {{"type", "Vehicle"}, {"readPlayerInput", false}},
                                                   {{"type", "VehicleAudio"}, {"enabled", false}}})}},
       })}};
  const TempFolder folder("garage-bench");
  std::ofstream(folder / "GarageBench.json") << scene.dump();
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(folder.Path());
  engine::Engine engine;
  engine::SetUpEngine(engine);
  const engine::Status loaded = engine::SceneManager::LoadSceneNow("GarageBench");
  if (!loaded) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  TimeOffscreenFrames(state, engine);
}
// The first vehicle, the monster truck and the six-wheeled hauler, at both screen sizes.
BENCHMARK(BM_GarageFrame)
    ->ArgsProduct({{1280}, {720}, {1, 8, 9}})
    ->Args({2400, 1080, 9})
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
