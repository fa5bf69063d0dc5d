#pragma once
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/WorldRenderer.h"

// Times the loaded scene drawn offscreen at range(0) x range(1) pixels, one engine step and one
// finished frame an iteration, and reports the frame rate and what the last frame drew. The
// frame before the timing builds the terrain, the batches and the meshes.
inline void TimeOffscreenFrames(benchmark::State& state, engine::Engine& engine) {
  engine.Step();
  engine::OffscreenRenderer offscreen(int(state.range(0)), int(state.range(1)));
  if (!offscreen.error().empty()) {
    state.SkipWithError(offscreen.error().c_str());
    return;
  }
  offscreen.DrawFrame();
  for (auto _ : state) {
    engine.Step();
    offscreen.DrawFrame();
  }
  const auto& stats = offscreen.renderer()->world().stats();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["triangles"] = double(stats.triangles);
  state.counters["chunks"] = stats.chunksDrawn;
}
