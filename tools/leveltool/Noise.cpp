/*
 * Gives the relief of open ground at a point as smooth noise that depends on the seed and the
 * theme. Hash turns a lattice point into bits, Value blends the four points round a position into
 * one layer, Fbm adds layers of finer detail, and At shapes them into the theme's style. Changing
 * Hash or a salt changes the terrain that existing seeds give.
 */
#include "tools/leveltool/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/leveltool/Geometry.h"

namespace leveltool {
namespace {

std::uint32_t Hash(std::int32_t x, std::int32_t z, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(z) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Runs from 0 to 1 with no slope at either end, so neighbouring lattice cells join without a
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

ReliefNoise::ReliefNoise(unsigned seed, const Theme& theme)
    : seed_(seed), style_(theme.relief), frequency_(1.0f / theme.featureSize), octaves_(theme.octaves) {
  const float wind = static_cast<float>(Hash(7, 11, seed) % 360) * kPi / 180.0f;
  windX_ = std::cos(wind);
  windZ_ = std::sin(wind);
}

// Gradient noise: a pseudo-random unit gradient at each lattice point, blended with a
// quintic fade; unlike value noise it shows no blocky lattice in ridges and shading.
float ReliefNoise::Value(float x, float z, unsigned salt) const {
  // floor, unlike a cast, also rounds down below zero: x = -0.25 lies in cell -1 at 0.75, so the
  // noise runs on unbroken across the origin.
  const float fx = std::floor(x), fz = std::floor(z);
  const auto ix = static_cast<std::int32_t>(fx), iz = static_cast<std::int32_t>(fz);
  const float rx = x - fx, rz = z - fz;
  const unsigned s = seed_ + salt * 7919u;
  auto corner = [&](std::int32_t cx, std::int32_t cz, float dx, float dz) {
    const float angle = static_cast<float>(Hash(ix + cx, iz + cz, s) & 0xFFFF) * (2 * kPi / 65536.0f);
    return std::cos(angle) * dx + std::sin(angle) * dz;
  };
  const float a = corner(0, 0, rx, rz), b = corner(1, 0, rx - 1, rz);
  const float c = corner(0, 1, rx, rz - 1), d = corner(1, 1, rx - 1, rz - 1);
  const float tx = Fade(rx), tz = Fade(rz);
  const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  // Gradient noise stays within about +-0.7; scale it to about +-1.
  return std::clamp((top + (bottom - top) * tz) * 1.4f, -1.0f, 1.0f);
}

float ReliefNoise::Fbm(float x, float z, int octaves, unsigned salt) const {
  float sum = 0, amplitude = 1, norm = 0, f = 1;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Value(x * f, z * f, salt + static_cast<unsigned>(o));
    norm += amplitude;
    amplitude *= 0.5f;
    f *= 2.03f;
  }
  // Dividing by the summed amplitudes, 1 + 0.5 + 0.25 = 1.75 for three octaves, keeps the result
  // within -1 to 1. It needs at least one octave, or this is 0 / 0.
  return sum / norm;
}

float ReliefNoise::At(float x, float z) const {
  const float u = x * frequency_, v = z * frequency_;
  switch (style_) {
    case ReliefStyle::Rolling: return Fbm(u, v, octaves_, 1);
    case ReliefStyle::Drifts: return 0.8f * Fbm(u * 0.7f, v * 0.7f, 2, 2) + 0.2f * Fbm(u * 3, v * 3, 2, 3);
    case ReliefStyle::Ridged: {
      float sum = 0, amplitude = 1, norm = 0, f = 1;
      for (int o = 0; o < octaves_; ++o) {
        // The fold at zero makes a sharp ridge wherever the noise changes sign: a value of 0 gives
        // 1, while 0.5 gives 0.5, squared to 0.25.
        const float r = 1.0f - std::fabs(Value(u * f, v * f, 10 + static_cast<unsigned>(o)));
        sum += amplitude * r * r;
        norm += amplitude;
        amplitude *= 0.5f;
        f *= 2.1f;
      }
      return sum / norm * 2.0f - 1.0f;
    }
    case ReliefStyle::Dunes: {
      // Crests across the wind, their lines bent by slow noise, over a low swell.
      const float across = (x * windX_ + z * windZ_) * frequency_ * 4.0f;
      const float bend = 2.5f * Fbm(u * 0.8f, v * 0.8f, 2, 20);
      // Squaring the crest below narrows the tops and widens the troughs: halfway up the wave, 0.5
      // becomes 0.25, which maps to -0.5 rather than 0.
      const float crest = 0.5f + 0.5f * std::sin(across + bend);
      return 0.7f * (crest * crest * 2.0f - 1.0f) + 0.3f * Fbm(u, v, octaves_, 21);
    }
  }
  return 0;
}

}  // namespace leveltool
