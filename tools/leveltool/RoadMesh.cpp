#include "tools/leveltool/RoadMesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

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
  float across, beyond, shade, ground;
};
constexpr Line kLines[] = {{-1, -2.5f, 1, 1}, {-1, 0, 0.86f, 0.45f}, {-0.55f, 0, 0.9f, 0}, {-0.3f, 0, 1, 0},
                           {0.3f, 0, 1, 0},   {0.55f, 0, 0.9f, 0},   {1, 0, 0.86f, 0.45f}, {1, 2.5f, 1, 1}};
constexpr int kLineCount = sizeof kLines / sizeof kLines[0];

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i], b = i + 1 < bytes.size() ? bytes[i + 1] : 0,
                        c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t v = a << 16 | b << 8 | c;
    out += table[v >> 18 & 63];
    out += table[v >> 12 & 63];
    out += i + 1 < bytes.size() ? table[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? table[v & 63] : '=';
  }
  return out;
}

template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace

std::string RoadGltf(const BuiltLevel& level) {
  const Route& route = level.route;
  const HeightGrid& terrain = level.terrain;
  const GroundPaint paint = GroundPaintFor(level);
  const std::vector<SurfaceStretch> stretches = RoadStretches(level);
  std::vector<float> positions, normals, colours;
  float minP[3] = {1e9f, 1e9f, 1e9f}, maxP[3] = {-1e9f, -1e9f, -1e9f};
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
      for (int i = 0; i < 3; ++i) {
        positions.push_back(xyz[i]);
        minP[i] = std::min(minP[i], xyz[i]);
        maxP[i] = std::max(maxP[i], xyz[i]);
      }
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
  std::vector<std::uint32_t> indices;
  for (int r = 0; r + 1 < rows; ++r)
    for (int k = 0; k + 1 < kLineCount; ++k) {
      const auto a = static_cast<std::uint32_t>(r * kLineCount + k), b = a + 1, c = a + kLineCount, d = c + 1;
      // Seen from above these turn the way the engine's own primitives' top faces do.
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }

  std::vector<std::uint8_t> buffer;
  for (float v : positions) Append(buffer, v);
  const std::size_t normalsAt = buffer.size();
  for (float v : normals) Append(buffer, v);
  const std::size_t coloursAt = buffer.size();
  for (float v : colours) Append(buffer, v);
  const std::size_t indicesAt = buffer.size();
  // Short indices where they reach every vertex.
  const bool shortIndices = positions.size() / 3 < 65536;
  for (std::uint32_t v : indices) {
    if (shortIndices)
      Append(buffer, static_cast<std::uint16_t>(v));
    else
      Append(buffer, v);
  }

  using nlohmann::json;
  const std::size_t vertexCount = positions.size() / 3;
  json gltf = {
      {"asset", {{"version", "2.0"}, {"generator", "leveltool"}}},
      {"scene", 0},
      {"scenes", json::array({{{"nodes", json::array({0})}}})},
      {"nodes", json::array({{{"mesh", 0}, {"name", "Road"}}})},
      {"meshes",
       json::array(
           {{{"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                                          {"indices", 3}}})}}})},
      {"buffers", json::array({{{"byteLength", buffer.size()},
                                {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}})},
      {"bufferViews", json::array({
                          {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", normalsAt}, {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", normalsAt},
                           {"byteLength", coloursAt - normalsAt},
                           {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", coloursAt},
                           {"byteLength", indicesAt - coloursAt},
                           {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", indicesAt},
                           {"byteLength", buffer.size() - indicesAt},
                           {"target", 34963}},
                      })},
      {"accessors",
       json::array({
           {{"bufferView", 0},
            {"componentType", 5126},
            {"count", vertexCount},
            {"type", "VEC3"},
            {"min", {minP[0], minP[1], minP[2]}},
            {"max", {maxP[0], maxP[1], maxP[2]}}},
           {{"bufferView", 1}, {"componentType", 5126}, {"count", vertexCount}, {"type", "VEC3"}},
           {{"bufferView", 2}, {"componentType", 5126}, {"count", vertexCount}, {"type", "VEC3"}},
           {{"bufferView", 3},
            {"componentType", shortIndices ? 5123 : 5125},
            {"count", indices.size()},
            {"type", "SCALAR"}},
       })},
  };
  return gltf.dump();
}

}  // namespace leveltool
