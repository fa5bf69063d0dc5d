// What the ground's answer to the wheels costs a frame at its worst: the Scout sliding round in
// a circle at speed, in sand (the most dust, and tracks) or in mud (mud thrown, and tracks), for
// 20 s before the timing, so that the track marks are down; as in the game, and with eight times
// the particles, which fills the pool (at most 360 puffs and 480 marks). Each case times whole frames (the vehicle's physics step and every component) with the
// vehicle's WheelEffects and without them, so the difference is what the particles and the
// tracks cost: their simulation and the four meshes built anew each frame; drawn, the frame is
// also drawn offscreen at 1280 x 720 behind the driving camera, and the difference holds the
// puffs' blending too.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/image/ImageAssets.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleTypes.h"
#include "platform/vehicle/WheelEffects.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kWarmUpFrames = 60 * 20;

nlohmann::json SceneData() {
  using nlohmann::json;
  return {{"objects",
           json::array({
               {{"name", "Camera"},
                {"components", json::array({{{"type", "Camera"}, {"fieldOfView", 60}},
                                            {{"type", "DrivingCamera"}, {"target", "Car"}}})}},
               {{"name", "Sun"}, {"rotation", {48, -35, 0}}, {"components", json::array({{{"type", "Light"}}})}},
               {{"name", "Ground"},
                {"position", {1000, -0.5, 1000}},
                {"components", json::array({{{"type", "BoxCollider"}, {"size", {2000, 1, 2000}}},
                                            {{"type", "MeshRenderer"}, {"shape", "Plane"}, {"size", {2000, 1, 2000}},
                                             {"color", "#b89a6a"}}})}},
               {{"include", "vehicles/Vehicle01.json"},
                {"name", "Car"},
                {"position", {500, 1, 500}},
                {"components", json::array({{{"type", "Vehicle"}, {"readPlayerInput", false}},
                                            {{"type", "VehicleAudio"}, {"enabled", false}}})}},
           })}};
}

// range(0): 0 without the wheel effects, else their emission (1 as in the game; 8 fills the
// particle pool); range(1): the ground (2 sand, 3 mud, as the surface table numbers them);
// range(2): 1 to draw each frame.
void BM_SlidingFrame(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::RegisterAudioTypes();
  engine::RegisterImageAssetLoaders();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterVehicleTypes();
  const TempFolder folder("wheel-effects-bench");
  std::ofstream(folder / "WheelEffectsBench.json") << SceneData().dump();
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(folder.Path());
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(engine);
  const engine::Status loaded = engine::SceneManager::LoadSceneNow("WheelEffectsBench");
  if (!loaded) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  const auto ground = static_cast<engine::Surface>(state.range(1));
  auto* map = engine::GameObject::Find("Ground")->AddComponent<engine::SurfaceMap>();
  map->sizeX = map->sizeZ = 2000;
  map->SetSamples(2, 2, std::vector<std::uint16_t>(4, engine::PackGround({ground, 0})));
  engine::GameObject* car = engine::GameObject::Find("Car");
  engine::WheelEffects* effects = nullptr;
  if (state.range(0)) {
    effects = car->AddComponent<engine::WheelEffects>();
    effects->emission = float(state.range(0));
  }
  // Flat out with the wheel hard over: a tight circle with the rear sliding.
  car->GetComponent<engine::Vehicle>()->SetCommand({1, 0, 1, false});

  std::unique_ptr<engine::OffscreenRenderer> offscreen;
  if (state.range(2)) {
    offscreen = std::make_unique<engine::OffscreenRenderer>(1280, 720);
    if (!offscreen->error().empty()) {
      state.SkipWithError(offscreen->error().c_str());
      return;
    }
  }
  for (int i = 0; i < kWarmUpFrames; ++i) engine.Step();
  double particles = 0, tracks = 0;
  for (auto _ : state) {
    engine.Step();
    if (offscreen) offscreen->DrawFrame();
    if (effects)
      for (auto kind : {engine::WheelEffects::Dust, engine::WheelEffects::Mud, engine::WheelEffects::Spray})
        particles += effects->LiveParticles(kind);
    if (effects) tracks += effects->Tracks();
  }
  const double n = double(state.iterations());
  state.counters["particles"] = particles / n;
  state.counters["tracks"] = tracks / n;
  state.counters["km/h"] = std::abs(car->GetComponent<engine::Vehicle>()->speed()) * 3.6;
}
BENCHMARK(BM_SlidingFrame)
    ->ArgNames({"emission", "ground", "drawn"})
    ->ArgsProduct({{0, 1, 8}, {2, 3}, {0}})
    ->ArgsProduct({{0, 1, 8}, {2}, {1}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
