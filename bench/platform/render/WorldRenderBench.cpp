// Frames per second of the world viewer scene (a 257 x 257 terrain, about 200 props and a
// vehicle) drawn offscreen through the GL ES 3 renderer, each frame finished before the next.
// On a machine without a GPU this is Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/SceneManager.h"

namespace {

void BM_WorldFrame(benchmark::State& state) {
  engine::RegisterRenderTypes();
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "scenes");
  engine::Engine engine;
  if (auto error = engine::SceneManager::LoadSceneNow("World")) {
    state.SkipWithError(error->c_str());
    return;
  }
  engine.Step();
  engine::OffscreenRenderer offscreen(int(state.range(0)), int(state.range(1)));
  if (!offscreen.error().empty()) {
    state.SkipWithError(offscreen.error().c_str());
    return;
  }
  offscreen.DrawFrame();  // first frame builds the terrain and the batches
  for (auto _ : state) {
    engine.Step();  // the camera circles on
    offscreen.DrawFrame();
  }
  const auto& stats = offscreen.renderer()->world().stats();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["chunks"] = stats.chunksDrawn;
}
BENCHMARK(BM_WorldFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
