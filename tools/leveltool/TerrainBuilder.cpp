/*
 * Turns a level design and its route into a grid of ground heights, one sample at a time. Each
 * sample passes through the same sequence: a base blended from the route's heights, noise relief,
 * river cuts, the rim, ravines and last the road with its shoulders. Later steps overwrite or
 * reshape earlier ones, so their order decides what wins where features meet. Ravine shape comes
 * from a separate function that reports both a strength and a floor height.
 */
#include "tools/leveltool/TerrainBuilder.h"

#include <algorithm>
#include <cmath>

#include "tools/leveltool/Noise.h"

namespace leveltool {
namespace {

struct BasePoint {
  Ground position;
  float height;
};

// Heights of the route every 10 m, blended over the map by inverse-distance weights,
// so open ground sits near the road's level wherever the road is and no seam appears
// where two stretches of different heights face each other.
float BaseHeight(const std::vector<BasePoint>& points, Ground p) {
  double sum = 0, weights = 0;
  for (const BasePoint& b : points) {
    const Ground d = p - b.position;
    const float d2 = Dot(d, d);
    // The 625 (25 m squared) keeps the weight finite on a route point and sets how wide its pull
    // is: 25 m away the weight is a quarter of its peak. The list must not be empty, or this ends
    // as 0 / 0.
    const double w = 1.0 / ((d2 + 625.0) * (d2 + 625.0));
    sum += w * b.height;
    weights += w;
  }
  return static_cast<float>(sum / weights);
}

// Open ground is gentle beside the track and takes the theme's full relief this far out.
constexpr float kReliefReach = 70;

// 1 inside the crossing's rectangle, easing to 0 over 5 m along the road and 6 m across it; 2.5 m
// past halfLength, within the span, gives 0.5.
float RiverDepthFactor(const RiverCrossing& r, Ground p) {
  const Ground rel = p - r.center;
  const float u = std::fabs(Dot(rel, r.along));
  const float v = std::fabs(Dot(rel, r.along.Left()));
  return (1 - SmoothStep((u - r.halfLength) / 5)) * (1 - SmoothStep((v - r.span) / 6));
}

}  // namespace

// Where cliff stretches overlap, the strongest factor wins and brings its own floor. `floor` is
// written only when the result is above 0, so callers must check that before using it.
float RavineFactor(const LevelDesign& design, const Route& route, const RouteProjection& p, float& floor) {
  float best = 0;
  for (const RouteFeature& f : design.features) {
    if (f.kind != RouteFeature::Kind::Cliff) continue;
    if (p.s < f.from - 15 || p.s > f.to + 15) continue;
    const float side = p.lateral * static_cast<float>(f.side);
    const RouteSample c = route.At(p.s);
    const float edge = c.halfWidth + kCliffEdge;
    if (side <= c.halfWidth) continue;
    const float ends = p.s < f.from ? SmoothStep((p.s - (f.from - 15)) / 15)
                                    : (p.s > f.to ? 1 - SmoothStep((p.s - f.to) / 15) : 1.0f);
    // With a half width of 4 m the drop starts 8 m from the centreline, is full at 11 m, holds to
    // 38 m and is gone at 50 m.
    const float across = SmoothStep((side - edge) / 3) * (1 - SmoothStep((side - edge - kRavineFloor) / 12));
    const float factor = ends * across;
    if (factor > best) {
      best = factor;
      floor = route.SurfaceAt(p.s, 0) - f.height;
    }
  }
  return best;
}

HeightGrid BuildTerrain(const LevelDesign& design, const Route& route, const Theme& theme) {
  const TerrainSpec& spec = design.terrain;
  HeightGrid grid(spec.resolution, spec.resolution, spec.sizeX, spec.sizeZ, spec.heightScale);
  const ReliefNoise noise(design.seed, theme);

  std::vector<BasePoint> base;
  for (float s = 0; s <= route.Length(); s += 10) {
    const RouteSample c = route.At(s);
    base.push_back({c.position, c.height});
  }
  float maxHalfWidth = 0;
  for (const RouteSample& s : route.Samples()) maxHalfWidth = std::max(maxHalfWidth, s.halfWidth);
  // Matches the outer end of RavineFactor's far slope; a shorter reach would cut that slope off in
  // a step.
  const float ravineReach = maxHalfWidth + kCliffEdge + kRavineFloor + 12;
  const float relief = theme.reliefHeight * spec.relief;

  for (int row = 0; row < grid.Height(); ++row) {
    for (int col = 0; col < grid.Width(); ++col) {
      const Ground p{grid.SampleX(col), grid.SampleZ(row)};
      float h = BaseHeight(base, p);
      RouteProjection toRoad;
      // Samples out of reach take the limit itself as their distance, where relief is already
      // full, so no seam shows there.
      const float fromRoad = route.ProjectNear(p, kReliefReach + maxHalfWidth, toRoad)
                                 ? toRoad.distance
                                 : kReliefReach + maxHalfWidth;
      h += relief * noise.At(p.x, p.z) *
           (0.25f + 0.75f * SmoothStep((fromRoad - maxHalfWidth) / kReliefReach));

      // The min lets a river only lower the ground: land already below the bed is not lifted to
      // it.
      for (const RiverCrossing& r : route.Rivers()) {
        const float f = RiverDepthFactor(r, p);
        if (f > 0) h = std::min(h, h + (r.bed - h) * f);
      }
      // The rim, eased in from nothing so the bank's foot is soft and its top rounded.
      const float toEdge = std::min({p.x, p.z, spec.sizeX - p.x, spec.sizeZ - p.z});
      if (toEdge < kRimWidth)
        h += kRimHeight * SmoothStep(1 - toEdge / kRimWidth) *
             SmoothStep((fromRoad - maxHalfWidth - kRimClearOfRoad) / kRimWidth);

      RouteProjection near;
      float shoulder = kShoulder;
      if (route.ProjectNear(p, ravineReach, near)) {
        float floor = 0;
        const float ravine = RavineFactor(design, route, near, floor);
        if (ravine > 0) {
          h = std::min(h, h + (floor - h) * ravine);
          shoulder = kCliffShoulder;
        }
        const RouteSample c = route.At(near.s);
        if (near.distance <= c.halfWidth) {
          h = route.SurfaceAt(near.s, near.lateral);
        } else if (near.distance < c.halfWidth + shoulder) {
          // Starts from the road surface at its edge, so the blend meets the road without a step.
          const float edge = route.SurfaceAt(near.s, near.lateral);
          h = edge + (h - edge) * SmoothStep((near.distance - c.halfWidth) / shoulder);
        }
      }
      grid.At(col, row) = std::clamp(h, 0.0f, spec.heightScale);
    }
  }
  grid.RoundToSamples();
  return grid;
}

}  // namespace leveltool
