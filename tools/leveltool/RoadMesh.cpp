#include "tools/leveltool/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/leveltool/GltfFile.h"
#include "tools/leveltool/GroundPaint.h"
#include "tools/leveltool/SurfacePaint.h"

namespace leveltool {
namespace {

// Lift over the terrain, metres: enough to stay above the terrain mesh between samples.
constexpr float kLift = 0.08f;
constexpr float kStep = 2.5f;  // metres between cross-sections
// Across the road, as fractions of its half width plus metres beyond its edge, how dark each
// line is, and how much of the ground's own colour it takes: the ruts darken the middle, the
// edges are worn ground, and the verges reach out onto the open ground in its own colour, so
// the road fades into the land rather than ending in a line.
struct Line {
  // across and beyond are both signed, negative to the left of the driving direction. With a half
  // width of 5, {-1, -2.5} lies 7.5 metres to the left and {1, 2.5} as far to the right.
  float across, beyond, shade, ground;
};
constexpr Line kLines[] = {{-1, -2.5f, 1, 1}, {-1, 0, 0.86f, 0.45f}, {-0.55f, 0, 0.9f, 0}, {-0.3f, 0, 1, 0},
                           {0.3f, 0, 1, 0},   {0.55f, 0, 0.9f, 0},   {1, 0, 0.86f, 0.45f}, {1, 2.5f, 1, 1}};
// Also the stride between rows in the index arithmetic, so lines can be added to kLines freely as
// long as they stay in order from left to right.
constexpr int kLineCount = sizeof kLines / sizeof kLines[0];

}  // namespace

std::string RoadGltf(const BuiltLevel& level) {
  const Route& route = level.route;
  const HeightGrid& terrain = level.terrain;
  const GroundPaint paint = GroundPaintFor(level);
  const std::vector<SurfaceStretch> stretches = RoadStretches(level);
  MeshArrays mesh;
  std::vector<float>& positions = mesh.positions;
  std::vector<float>& normals = mesh.normals;
  std::vector<float>& colours = mesh.colours;
  int rows = 0;
  for (float s = 0;; s += kStep) {
    const float at = std::min(s, route.Length());
    const RouteSample c = route.At(at);
    const Ground left = c.tangent.Left();
    const Rgb road = RoadColourAt(level, stretches, at);
    for (const Line& line : kLines) {
      const Ground p = c.position + left * (-(line.across * c.halfWidth + line.beyond));
      const float y = terrain.HeightAt(p.x, p.z) + kLift;
      const float xyz[3] = {p.x, y, p.z};
      positions.insert(positions.end(), xyz, xyz + 3);
      // Normal from the terrain's slope under the vertex.
      const float dx = terrain.HeightAt(p.x + 1, p.z) - terrain.HeightAt(p.x - 1, p.z);
      const float dz = terrain.HeightAt(p.x, p.z + 1) - terrain.HeightAt(p.x, p.z - 1);
      const float nx = -dx / 2, nz = -dz / 2, len = std::sqrt(nx * nx + 1 + nz * nz);
      normals.insert(normals.end(), {nx / len, 1 / len, nz / len});
      const Rgb ground = paint.At(terrain, p.x, p.z);
      auto mix = [&](float a, float b) { return (a + (b - a) * line.ground) * line.shade; };
      colours.insert(colours.end(), {mix(road.r, ground.r), mix(road.g, ground.g), mix(road.b, ground.b)});
    }
    ++rows;
    if (at >= route.Length()) break;
  }
  std::vector<std::uint32_t>& indices = mesh.indices;
  for (int r = 0; r + 1 < rows; ++r)
    for (int k = 0; k + 1 < kLineCount; ++k) {
      const auto a = static_cast<std::uint32_t>(r * kLineCount + k), b = a + 1, c = a + kLineCount, d = c + 1;
      // Seen from above these turn the way the engine's own primitives' top faces do.
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }

  return MeshGltf("Road", mesh);
}

}  // namespace leveltool
