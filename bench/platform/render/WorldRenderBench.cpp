// Frames per second of the world viewer scene (a 257 x 257 terrain, about 200 props and a
// vehicle) drawn offscreen through the GL ES 3 renderer, each frame finished before the next.
// On a machine without a GPU this is Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "OffscreenFrames.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"

namespace {

void BM_WorldFrame(benchmark::State& state) {
  engine::RegisterRenderTypes();
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "scenes");
  engine::Engine engine;
  engine::SetUpEngine(engine);
  if (const engine::Status loaded = engine::SceneManager::LoadSceneNow("World"); !loaded) {
    state.SkipWithError(loaded.error().c_str());
    return;
  }
  TimeOffscreenFrames(state, engine);
}
BENCHMARK(BM_WorldFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
