/*
 * Takes a level's ground colours from its theme and route, and works out the colour at a point by
 * blending first by height and then by slope.
 */
#include "tools/leveltool/GroundPaint.h"

#include <algorithm>
#include <cmath>

namespace leveltool {
namespace {

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

Rgb GroundPaint::At(const HeightGrid& terrain, float x, float z) const {
  const float h = heightScale > 0 ? terrain.HeightAt(x, z) / heightScale : 0;
  // With highStart at 0.5 the blend runs from 0.4 to 0.6 of the height scale and is half done at
  // 0.5.
  Rgb c = Mix(low, high, SmoothStep(highStart - 0.1f, highStart + 0.1f, h));
  // The height difference across two metres, halved, is the rise per metre; a rise of 1 gives a
  // slope of 45 degrees.
  const float dx = (terrain.HeightAt(x + 1, z) - terrain.HeightAt(x - 1, z)) / 2;
  const float dz = (terrain.HeightAt(x, z + 1) - terrain.HeightAt(x, z - 1)) / 2;
  const float slope = std::atan(std::sqrt(dx * dx + dz * dz)) * 57.29578f;
  // Steepness is mixed in last so that it covers low and high ground alike; a slopeStart of 30
  // blends from 24 to 36 degrees.
  return Mix(c, steep, SmoothStep(slopeStart - 6, slopeStart + 6, slope));
}

GroundPaint GroundPaintFor(const BuiltLevel& level) {
  const Theme& theme = *level.layout.theme;
  const float scale = level.design.terrain.heightScale;
  // The high colour starts where the route's lowest stretch lies.
  float low = 1e9f;
  for (const RouteSample& s : level.route.Samples()) low = std::fmin(low, s.height);
  GroundPaint p;
  p.low = theme.lowGround;
  p.high = theme.highGround;
  p.steep = theme.steepGround;
  p.patch = theme.groundPatch;
  // A lowest stretch at 10 m with a scale of 40 gives 16 / 40 = 0.4; high routes are capped at
  // 0.9.
  p.highStart = std::round(std::fmin(0.9f, (low + 6) / scale) * 100) / 100;  // as the scene file holds it
  p.slopeStart = 30;
  p.heightScale = scale;
  return p;
}

}  // namespace leveltool
