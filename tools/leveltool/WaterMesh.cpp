#include "tools/leveltool/WaterMesh.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/leveltool/GltfFile.h"

namespace leveltool {
namespace {

constexpr float kCell = 1.5f;  // metres between the grid's vertices
// How far past the river's own reach the grid runs: the terrain's cut rises to the ground
// around it over these metres (TerrainBuilder), and the shore lies somewhere on that slope.
constexpr float kBankAlong = 5, kBankAcross = 6;
// The water's surface lies this far over the heights it was cut from, so that the drawn ground
// between its samples does not show through it.
constexpr float kLift = 0.03f;
// Past the road's edge the film over a ford turns to deep water within this metre.
constexpr float kRoadEdge = 1;

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A faint ripple across the flow, so the surface does not read as one flat sheet of colour.
float Ripple(float along, float across) {
  return 0.04f * std::sin(along * 1.9f + across * 0.35f) + 0.03f * std::sin(across * 0.8f - along * 0.6f);
}

}  // namespace

WaterLook WaterAt(const Theme& theme, float depth, float onRoad) {
  WaterLook look;
  const float deep = SmoothStep(depth / 0.35f) * (1 - onRoad);
  look.colour = Mix(Mix(theme.water, theme.sky, 0.6f), Mix(theme.water, theme.sky, 0.3f), deep);
  // A few centimetres at the shore fade in.
  look.alpha = SmoothStep(depth / 0.08f) * (0.45f + 0.5f * deep);
  return look;
}

std::string WaterGltf(const BuiltLevel& level, std::size_t index) {
  const Theme& theme = *level.layout.theme;
  const RiverCrossing& r = level.route.Rivers().at(index);
  MeshArrays mesh;
  mesh.colourComponents = 4;
  const float reachAlong = r.halfLength + kBankAlong, reachAcross = r.span + kBankAcross;
  const int columns = static_cast<int>(std::ceil(2 * reachAcross / kCell)) + 1;
  const int rows = static_cast<int>(std::ceil(2 * reachAlong / kCell)) + 1;
  std::vector<float> depths;
  const Ground across = r.along.Left();
  for (int row = 0; row < rows; ++row) {
    const float u = -reachAlong + 2 * reachAlong * static_cast<float>(row) / static_cast<float>(rows - 1);
    for (int col = 0; col < columns; ++col) {
      const float v =
          -reachAcross + 2 * reachAcross * static_cast<float>(col) / static_cast<float>(columns - 1);
      const Ground offset = r.along * u + across * v, p = r.center + offset;
      const float depth = r.surface - level.terrain.HeightAt(p.x, p.z);
      depths.push_back(depth);
      mesh.positions.insert(mesh.positions.end(), {offset.x, kLift, offset.z});
      mesh.normals.insert(mesh.normals.end(), {0, 1, 0});
      RouteProjection toRoad;
      const float onRoad =
          level.route.ProjectNear(p, 40, toRoad)
              ? 1 - SmoothStep((toRoad.distance - level.route.At(toRoad.s).halfWidth) / kRoadEdge)
              : 0;
      const WaterLook look = WaterAt(theme, depth, onRoad);
      const float shade = 1 + Ripple(u, v);
      mesh.colours.insert(mesh.colours.end(),
                          {look.colour.r * shade, look.colour.g * shade, look.colour.b * shade, look.alpha});
    }
  }
  for (int row = 0; row + 1 < rows; ++row)
    for (int col = 0; col + 1 < columns; ++col) {
      const int a = row * columns + col, b = a + 1, c = a + columns, d = c + 1;
      if (depths[a] <= 0 && depths[b] <= 0 && depths[c] <= 0 && depths[d] <= 0) continue;
      const auto at = [](int i) { return static_cast<std::uint32_t>(i); };
      // Seen from above these turn the way the road's do.
      mesh.indices.insert(mesh.indices.end(), {at(a), at(b), at(c), at(b), at(d), at(c)});
    }
  return MeshGltf("River" + std::to_string(index + 1), mesh);
}

}  // namespace leveltool
