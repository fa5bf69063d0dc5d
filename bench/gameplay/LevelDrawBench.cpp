// Frame rate of real play: the autopilot drives a level of the "Game" scene while every frame is
// stepped and drawn offscreen (finished before the next), at a desktop's 1280 x 720 and a phone's
// 2400 x 1080. Levels 1, 8, 21 and 25 span the small, middle and largest grounds; each reports the
// figures of `offroad --headless --autopilot --draw-every-frame` over the same span of the drive,
// and "vs_level1", its frame rate over level 1's at the same size (the cost of a frame should grow
// with what is on screen, not with the level's size). Run with LP_NUM_THREADS=2 under
// `taskset -c 0,1` for a 2-core phone. The world is drawn at the render scale the game picks for
// the screen's size (see RenderQualitySetting). "cpu_ms" is the CPU time a frame costs on all the
// process's threads together: what a frame asks of the cores whatever else the machine runs, where the
// frame rate of a shared machine falls with its load. "step_ms" and "draw_ms" are the game's own
// thread's CPU time a frame in the step and in handing over the frame's draws (with llvmpipe's
// vertex work, done on that thread).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <filesystem>
#include <map>

#include "app/RegisterTypes.h"
#include "gameplay/Autopilot.h"
#include "menu/PrefsKeys.h"
#include "menu/RenderQualitySetting.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/FrameMeter.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/ScopedPlayerStore.h"

namespace {

// CPU time of the whole process (the game's thread and llvmpipe's), in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// CPU time of the calling thread alone: the game's own thread, which steps the world and hands
// llvmpipe its draws (llvmpipe shades vertices there and rasterises on threads of its own).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

constexpr int kWarmFrames = 60;       // the level's build and the first shaders, not timed
constexpr int kTimedFrames = 600;     // 10 s of the drive at 60 steps a second
std::map<long, double> gLevelOneFps;  // by width

void BM_LevelDrawn(benchmark::State& state) {
  static bool registered = [] {
    RegisterAllTypes();
    return true;
  }();
  (void)registered;
  const int width = int(state.range(0)), height = int(state.range(1)), level = int(state.range(2));
  engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  engine::SceneManager::SetScenesFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets" / "scenes");
  engine::ScopedPlayerStore store;
  store.Store().SetInt(PrefsKeys::Level, level);
  store.Store().SetInt(PrefsKeys::Vehicles, 1);
  // The picture the game picks for the screen's size; OFFROAD_RENDER_QUALITY=Quality (Balanced,
  // Performance) measures another.
  if (const char* quality = std::getenv("OFFROAD_RENDER_QUALITY"))
    store.Store().SetString(PrefsKeys::RenderQuality, quality);
  const engine::RenderQuality quality = RenderQualitySetting::Stored(width, height);
  RenderQualitySetting::Apply(width, height);
  engine::FrameMeter::Summary summary;
  double terrainTriangles = 0, cpuMs = 0, stepMs = 0, drawMs = 0;
  for (auto _ : state) {
    engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(engine);
    if (const engine::Status loaded = engine::SceneManager::LoadSceneNow("Game"); !loaded) {
      state.SkipWithError(loaded.error().c_str());
      return;
    }
    engine::GameObject* driver = engine::GameObject::Create("Autopilot");
    engine::DontDestroyOnLoad(driver);
    driver->AddComponent<Autopilot>();
    engine::OffscreenRenderer offscreen(width, height);
    if (!offscreen.error().empty()) {
      state.SkipWithError(offscreen.error().c_str());
      return;
    }
    for (int i = 0; i < kWarmFrames; ++i) {
      engine.Step();
      offscreen.DrawFrame();
    }
    engine::FrameMeter meter;
    const engine::Renderer& renderer = *offscreen.renderer();
    const double cpuStart = ProcessCpuMs();
    for (int i = 0; i < kTimedFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double threadStart = ThreadCpuMs();
      engine.Step();
      const double stepped = ThreadCpuMs();
      offscreen.DrawFrame();
      stepMs += (stepped - threadStart) / kTimedFrames;
      drawMs += (ThreadCpuMs() - stepped) / kTimedFrames;
      meter.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                renderer.world().stats().drawCalls + renderer.uiDrawCalls(), renderer.world().stats().triangles);
      terrainTriangles += double(renderer.world().stats().terrainTriangles) / kTimedFrames;
    }
    cpuMs = (ProcessCpuMs() - cpuStart) / kTimedFrames;
    summary = meter.Summarise();
    state.SetIterationTime(double(summary.frames) / summary.fps);
  }
  if (level == 1) gLevelOneFps[width] = summary.fps;
  state.counters["fps"] = summary.fps;
  state.counters["p50_ms"] = summary.p50Ms;
  state.counters["p95_ms"] = summary.p95Ms;
  state.counters["draws"] = summary.draws;
  state.counters["triangles"] = summary.triangles;
  state.counters["ground_tris"] = terrainTriangles;
  state.counters["cpu_ms"] = cpuMs;
  state.counters["step_ms"] = stepMs;
  state.counters["draw_ms"] = drawMs;
  if (gLevelOneFps.count(width)) state.counters["vs_level1"] = summary.fps / gLevelOneFps[width];
  state.SetLabel(std::string(RenderQualitySetting::Name(quality)) + ", " + engine::FrameMeter::Line(summary));
}
BENCHMARK(BM_LevelDrawn)
    ->ArgsProduct({{1280}, {720}, {1, 8, 21, 25}})
    ->ArgsProduct({{2400}, {1080}, {1, 8, 21, 25}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
