// Decoding the house-ad images (they arrive in one frame with the feed) and encoding a
// screenshot-sized frame.
#include <benchmark/benchmark.h>

#include "platform/image/PngDecoder.h"
#include "platform/image/PngEncoder.h"

namespace {

engine::Texture Noise(int width, int height) {
  engine::Texture t;
  t.width = width;
  t.height = height;
  t.pixels.resize(std::size_t(width) * height * 4);
  std::uint32_t state = 12345;
  for (auto& p : t.pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<std::uint8_t>((state >> 24) & 0xF0);  // some redundancy, like real art
  }
  return t;
}

void BM_DecodePng(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const auto bytes = *engine::EncodePng(Noise(side, side));
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePng(bytes));
  state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
  state.counters["png_bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodePng)->Arg(200)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Flat areas and gradients, like a rendered frame of the game.
engine::Texture Scene(int width, int height) {
  engine::Texture t;
  t.width = width;
  t.height = height;
  t.pixels.resize(std::size_t(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &t.pixels[(std::size_t(y) * width + x) * 4];
      p[0] = std::uint8_t(x / 5);
      p[1] = std::uint8_t(y / 3);
      p[2] = ((x / 64 + y / 64) % 2) ? 200 : 40;
      p[3] = 255;
    }
  return t;
}

// Arguments: content (0 scene-like, 1 noise), compression level.
void BM_EncodeScreenshot(benchmark::State& state) {
  const auto frame = state.range(0) == 0 ? Scene(1280, 720) : Noise(1280, 720);
  const engine::PngEncodeOptions options{static_cast<int>(state.range(1))};
  std::size_t size = 0;
  for (auto _ : state) size = engine::EncodePng(frame, options)->size();
  state.counters["png_bytes"] = double(size);
}
BENCHMARK(BM_EncodeScreenshot)
    ->Args({0, 6})
    ->Args({0, 1})
    ->Args({1, 6})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_RefuseHugeHeader(benchmark::State& state) {
  // A header claiming 8192 x 8192 must be refused without touching 256 MiB.
  std::vector<std::uint8_t> bytes = *engine::EncodePng(Noise(1, 1));
  const std::uint8_t side[4] = {0, 0, 0x20, 0};
  std::copy(side, side + 4, bytes.begin() + 16);
  std::copy(side, side + 4, bytes.begin() + 20);
  for (auto _ : state) benchmark::DoNotOptimize(engine::DecodePng(bytes));
}
BENCHMARK(BM_RefuseHugeHeader)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
