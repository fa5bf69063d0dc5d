// The level scene holds all 25 levels, inactive: loading it must stay quick, and so must
// starting any one level, which builds that level's heavy data (heightfield collider, meshes,
// props) when the controller activates it. Target: each under 0.5 s on the studio's machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/RegisterTypes.h"
#include "menu/PrefsKeys.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/ScopedPlayerStore.h"

namespace {

void Prepare() {
  static bool once = [] {
    RegisterAllTypes();
    return true;
  }();
  (void)once;
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "scenes");
}

// Loads "Game" with the stored level and runs its first frame, in which the level's content
// wakes and builds. Level 0 is out of range: no level is activated, so only the load counts.
void LoadGame(benchmark::State& state) {
  Prepare();
  engine::ScopedPlayerStore store;
  store.Store().SetInt(PrefsKeys::Level, static_cast<int>(state.range(0)));
  store.Store().SetInt(PrefsKeys::Vehicles, 1);
  for (auto _ : state) {
    // Timed by hand: tearing the scene down afterwards is not part of the load.
    engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(engine);
    const auto start = std::chrono::steady_clock::now();
    const engine::Status loaded = engine::SceneManager::LoadSceneNow("Game");
    if (!loaded) {
      state.SkipWithError(loaded.error().c_str());
      return;
    }
    engine.RunFrames(1);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_LoadGameSceneOnly(benchmark::State& state) { LoadGame(state); }
BENCHMARK(BM_LoadGameSceneOnly)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadGameSceneAndStartLevel(benchmark::State& state) { LoadGame(state); }
BENCHMARK(BM_LoadGameSceneAndStartLevel)
    ->DenseRange(1, 25, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
