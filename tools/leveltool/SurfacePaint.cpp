#include "tools/leveltool/SurfacePaint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/leveltool/Noise.h"

namespace leveltool {
namespace {

using engine::Surface;

struct ThemeGround {
  Surface road, verge, open;
  Surface patch;             // patches of open ground: mud in the bog, sand on the hills, ...
  float patchShare = 0;      // how much of the open ground they cover, 0 to 1
};

ThemeGround GroundOf(const std::string& theme) {
  if (theme == "desert") return {Surface::Road, Surface::Sand, Surface::Sand, Surface::Sand, 0};
  if (theme == "forest") return {Surface::Road, Surface::Grass, Surface::Grass, Surface::Mud, 0.12f};
  if (theme == "mud") return {Surface::Road, Surface::Mud, Surface::Grass, Surface::Mud, 0.35f};
  if (theme == "snow") return {Surface::Road, Surface::Snow, Surface::Snow, Surface::Ice, 0.08f};
  if (theme == "canyon") return {Surface::Road, Surface::Sand, Surface::Sand, Surface::Grass, 0.1f};
  return {Surface::Road, Surface::Grass, Surface::Grass, Surface::Snow, 0.1f};  // mountain
}

// Keeps stretches clear of the start and the finish, so every level starts and ends on firm ground.
bool ClearOfEnds(const BuiltLevel& level, float from, float to) {
  return from > level.layout.spawnOnRoute.s + 40 && to < level.layout.finish.s - 30;
}

void Add(std::vector<SurfaceStretch>& out, Surface s, float from, float to) {
  for (const SurfaceStretch& o : out)
    if (from < o.to + 5 && to > o.from - 5) return;  // never on another stretch
  out.push_back({s, from, to});
}

// The mountains' and canyons' hard ground, where it changes the driving: loose scree on every
// third steep climb (the wheels scrabble for grip where they need it most), gravel on every
// other sharp bend (it slides wide), and on canyon roads slabs of bare rock between them.
void HardGround(const BuiltLevel& level, std::vector<SurfaceStretch>& out) {
  const Route& route = level.route;
  const bool canyon = level.design.theme == "canyon";
  constexpr float kLook = 8, kSharp = 0.22f, kSteep = 0.09f;
  int climb = 0;
  for (float s = 60; s < route.Length() - 40; s += 4) {
    const float grade = (route.At(s + 6).height - route.At(s - 6).height) / 12;
    if (grade < kSteep) continue;
    if (climb++ % 3 == 0 && ClearOfEnds(level, s - 6, s + 6)) Add(out, Surface::Scree, s - 6, s + 6);
    s += 40;  // past this climb
  }
  int bend = 0;
  for (float s = 60; s < route.Length() - 40; s += 4) {
    const float turn = Cross(route.At(s - kLook).tangent, route.At(s + kLook).tangent);
    if (std::fabs(turn) < kSharp) continue;
    if (bend++ % 2 == 0 && ClearOfEnds(level, s - 10, s + 10)) Add(out, Surface::Gravel, s - 10, s + 10);
    s += 30;  // past this bend
  }
  if (canyon)
    for (float s = 200; s + 20 < route.Length(); s += 230)
      if (ClearOfEnds(level, s, s + 16)) Add(out, Surface::Rock, s, s + 16);
}

}  // namespace

std::vector<SurfaceStretch> RoadStretches(const BuiltLevel& level) {
  const std::string& theme = level.design.theme;
  const Route& route = level.route;
  std::vector<SurfaceStretch> out;
  // Fords first: their water, and on soft themes the churned mud either side.
  for (const RiverCrossing& r : route.Rivers()) {
    const float s = route.Project(r.center).s;
    out.push_back({Surface::Water, s - r.halfLength, s + r.halfLength});
  }
  const std::size_t fords = out.size();
  if (theme == "mud" || theme == "forest") {
    // The river's edge may run past the ford's ends where the ground dips: the mud starts beyond it.
    const float reach = theme == "mud" ? 14 : 10, edge = 4;
    for (std::size_t i = 0; i < fords; ++i) {
      const SurfaceStretch w = out[i];
      out.push_back({Surface::Mud, w.from - edge - reach, w.from - edge});
      out.push_back({Surface::Mud, w.to + edge, w.to + edge + reach});
    }
  }
  if (theme == "mud") {
    // A bog patch across the road every so often.
    for (float s = 160; s + 25 < route.Length(); s += 210)
      if (ClearOfEnds(level, s, s + 22)) Add(out, Surface::Mud, s, s + 22);
  } else if (theme == "snow") {
    // Ice on every other sharp bend: the posts warn of it.
    constexpr float kLook = 8, kSharp = 0.22f;
    int bend = 0;
    for (float s = 60; s < route.Length() - 40; s += 4) {
      const float turn = Cross(route.At(s - kLook).tangent, route.At(s + kLook).tangent);
      if (std::fabs(turn) < kSharp) continue;
      if (bend++ % 2 == 0 && ClearOfEnds(level, s - 10, s + 10)) Add(out, Surface::Ice, s - 10, s + 10);
      s += 30;  // past this bend
    }
  } else if (theme == "desert") {
    for (float s = 220; s + 15 < route.Length(); s += 260)
      if (ClearOfEnds(level, s, s + 12)) Add(out, Surface::Sand, s, s + 12);
  } else if (theme == "mountain" || theme == "canyon") {
    HardGround(level, out);
  }
  std::sort(out.begin(), out.end(), [](const SurfaceStretch& a, const SurfaceStretch& b) { return a.from < b.from; });
  return out;
}

SurfaceGrid PaintSurfaces(const BuiltLevel& level) {
  const LevelDesign& d = level.design;
  const Route& route = level.route;
  const ThemeGround ground = GroundOf(d.theme);
  const std::vector<SurfaceStretch> stretches = RoadStretches(level);
  const ReliefNoise noise(d.seed * 7919u + 17u, *level.layout.theme);

  SurfaceGrid grid;
  grid.width = static_cast<int>(std::ceil(d.terrain.sizeX)) + 1;
  grid.height = static_cast<int>(std::ceil(d.terrain.sizeZ)) + 1;
  grid.samples.resize(static_cast<std::size_t>(grid.width) * grid.height);
  const float cellX = d.terrain.sizeX / static_cast<float>(grid.width - 1);
  const float cellZ = d.terrain.sizeZ / static_cast<float>(grid.height - 1);
  float widest = 0;
  for (const RouteSample& s : route.Samples()) widest = std::max(widest, s.halfWidth);

  for (int row = 0; row < grid.height; ++row) {
    for (int col = 0; col < grid.width; ++col) {
      const Ground p{static_cast<float>(col) * cellX, static_cast<float>(row) * cellZ};
      engine::GroundContact g;
      // Open ground, with patches where the noise runs high.
      const float n = noise.At(p.x * 1.7f + 31, p.z * 1.7f - 17);
      g.surface = ground.patchShare > 0 && n > 0.9f - 1.8f * ground.patchShare ? ground.patch : ground.open;
      RouteProjection near;
      if (route.ProjectNear(p, widest + kVergeWidth + 2, near)) {
        const float half = route.At(near.s).halfWidth;
        if (near.distance <= half + kVergeWidth) {
          g.surface = near.distance <= half ? ground.road : ground.verge;
          for (const SurfaceStretch& s : stretches)
            if (s.surface != Surface::Water && near.s >= s.from && near.s <= s.to) g.surface = s.surface;
        }
      }
      // Fords: water wherever the river stands above the ground.
      for (const RiverCrossing& r : route.Rivers()) {
        const Ground rel = p - r.center;
        if (std::fabs(Dot(rel, r.along)) > r.halfLength + 5 || std::fabs(Dot(rel, r.along.Left())) > r.span + 6)
          continue;
        const float depth = r.surface - level.terrain.HeightAt(p.x, p.z);
        if (depth > 0.02f) {
          g.surface = Surface::Water;
          g.waterDepth = depth;
        }
      }
      grid.samples[static_cast<std::size_t>(row) * grid.width + col] = engine::PackGround(g);
    }
  }
  return grid;
}

Rgb RoadColourAt(const BuiltLevel& level, const std::vector<SurfaceStretch>& stretches, float s) {
  constexpr float kFade = 3;  // metres
  const Rgb road = level.layout.theme->road;
  for (const SurfaceStretch& st : stretches) {
    if (st.surface == Surface::Water || s < st.from - kFade || s > st.to + kFade) continue;
    const Rgb tint = st.surface == Surface::Mud      ? Rgb{0.30f, 0.22f, 0.14f}
                     : st.surface == Surface::Ice    ? Rgb{0.78f, 0.88f, 0.95f}
                     : st.surface == Surface::Gravel ? Rgb{0.58f, 0.56f, 0.52f}
                     : st.surface == Surface::Rock   ? Rgb{0.44f, 0.41f, 0.39f}
                     : st.surface == Surface::Scree  ? Rgb{0.66f, 0.62f, 0.56f}
                                                     : Rgb{0.90f, 0.78f, 0.55f};
    const float w = SmoothStep(std::min(s - (st.from - kFade), st.to + kFade - s) / (2 * kFade));
    return {road.r + (tint.r - road.r) * w, road.g + (tint.g - road.g) * w, road.b + (tint.b - road.b) * w};
  }
  return road;
}

std::string DescribeStretches(const std::vector<SurfaceStretch>& stretches) {
  if (stretches.empty()) return "none";
  std::string text;
  for (const SurfaceStretch& s : stretches) {
    char part[64];
    std::snprintf(part, sizeof part, "%s%s %.0f-%.0f m", text.empty() ? "" : ", ",
                  s.surface == Surface::Water ? "ford" : engine::TraitsOf(s.surface).name, s.from, s.to);
    text += part;
  }
  return text;
}

}  // namespace leveltool
