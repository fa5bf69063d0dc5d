#include "platform/render/GroundDetail.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

float Lattice(int x, int y, int period, std::uint32_t seed) {
  const auto wrap = [period](int v) { return std::uint32_t(((v % period) + period) % period); };
  return float(Hash(wrap(x), wrap(y), seed) & 0xFFFFu) / 65535.0f;
}

// Value noise that repeats every `period` lattice cells; (u, v) in cells.
float TiledNoise(float u, float v, int period, std::uint32_t seed) {
  const int x = int(std::floor(u)), y = int(std::floor(v));
  float fx = u - float(x), fy = v - float(y);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(x, y, period, seed), b = Lattice(x + 1, y, period, seed);
  const float c = Lattice(x, y + 1, period, seed), d = Lattice(x + 1, y + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves from `firstPeriod` cells across the tile, each twice as fine and `gain` as strong;
// the sum is scaled back to 0..1 around 0.5.
float Octaves(int px, int py, int size, int firstPeriod, int octaves, float gain, std::uint32_t seed) {
  float sum = 0, amplitude = 1, total = 0;
  for (int o = 0, period = firstPeriod; o < octaves && period <= size; ++o, period *= 2) {
    const float scale = float(period) / float(size);
    sum += TiledNoise(float(px) * scale, float(py) * scale, period, seed + std::uint32_t(o)) * amplitude;
    total += amplitude;
    amplitude *= gain;
  }
  return total > 0 ? sum / total : 0.5f;
}

std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

std::vector<std::uint8_t> MakeGroundDetailPixels(int size) {
  const std::size_t count = std::size_t(size) * std::size_t(size);
  std::vector<float> channels[2];
  for (auto& c : channels) c.resize(count);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(size) + std::size_t(x);
      // Grit: fine noise with scattered single-pixel specks (small stones) on top.
      float fine = Octaves(x, y, size, size / 8, 2, 0.6f, 11);
      const std::uint32_t speck = Hash(std::uint32_t(x), std::uint32_t(y), 97) & 0xFFu;
      if (speck < 10)
        fine -= 0.15f;
      else if (speck > 246)
        fine += 0.12f;
      channels[0][i] = fine;
      channels[1][i] = Octaves(x, y, size, size / 16, 3, 0.55f, 23);
    }
  // Each grain to the same spread round mid grey, whatever its octaves summed to.
  std::vector<std::uint8_t> pixels(count * 4, 255);
  for (int c = 0; c < 2; ++c) {
    double sum = 0, squares = 0;
    for (float v : channels[c]) {
      sum += v;
      squares += double(v) * v;
    }
    const double mean = sum / double(count);
    const double deviation = std::sqrt(std::max(squares / double(count) - mean * mean, 1e-12));
    for (std::size_t i = 0; i < count; ++i)
      pixels[i * 4 + std::size_t(c)] = Byte(0.5f + float((channels[c][i] - mean) / deviation) * 0.17f);
  }
  return pixels;
}

GroundSwathe GroundSwatheAt(float x, float z) {
  // Lattice cells of 40 m and 14 m; a period far wider than any map, so nothing repeats.
  constexpr int kPeriod = 1 << 20;
  const auto at = [&](float cell, std::uint32_t seed) {
    return TiledNoise(x / cell + 512, z / cell + 512, kPeriod, seed);
  };
  const float shade = (at(40, 61) - 0.5f) * 0.26f + (at(14, 62) - 0.5f) * 0.14f;
  const float blotch = at(30, 71) * 0.8f + at(11, 72) * 0.2f;
  const float t = std::clamp((blotch - 0.5f) / 0.3f, 0.0f, 1.0f);
  return {1 + shade, t * t * (3 - 2 * t)};
}

}  // namespace engine
