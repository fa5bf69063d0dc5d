/*
 * Builds triangle meshes for primitive shapes in memory. The shape functions append vertices and
 * indices through a few helpers that give flat faces, surfaces of revolution or discs, and the
 * helpers fix the normals but not the winding. Each shape function therefore ends with
 * OrientToNormals, which turns triangles to agree with their normals, so corners may be listed in
 * either direction as long as the normals are right. Flat faces get vertices of their own to keep
 * edges hard, while surfaces of revolution share vertices to look smooth.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5, stored as 128.
std::uint8_t To8(float v) { return std::uint8_t(std::lround(Clamp01(v) * 255)); }

// Returns the new vertex's index; callers keep the first one and count on the following calls to
// give consecutive indices.
std::uint32_t Add(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
  m.vertices.push_back({p, n, uv});
  return std::uint32_t(m.vertices.size() - 1);
}

// One flat face a b c d with its own four vertices, uv in metres along two of its edges;
// its normal points away from `inside`, a point within the solid.
void Face(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, float uvScale, Vector3 inside = {}) {
  Vector3 n = Cross(b - a, d - a);
  const float len = n.Magnitude();
  // A face without area has no normal to scale. A box of height 0 loses its four sides here and
  // keeps its top and bottom.
  if (len <= 0) return;
  n = n * (1 / len);
  // The midpoint of diagonal a c is the face's centre. If `inside` lies in the face's own plane
  // the product is 0 and the computed normal stays.
  if (Dot(n, (a + c) * 0.5f - inside) < 0) n = n * -1;
  const float w = (b - a).Magnitude() * uvScale, h = (d - a).Magnitude() * uvScale;
  const auto i = Add(m, a, n, {0, 0});
  Add(m, b, n, {w, 0});
  Add(m, c, n, {w, h});
  Add(m, d, n, {0, h});
  m.AddQuad(i, i + 1, i + 2, i + 3);
}

// One flat triangle with its own three vertices, its normal turned away from `inside`. The edges
// from a give u and v by their lengths, as if they met at a right angle.
void Triangle(MeshData& m, Vector3 a, Vector3 b, Vector3 c, float uvScale, Vector3 inside) {
  Vector3 n = Cross(b - a, c - a);
  n = n * (1 / n.Magnitude());
  if (Dot(n, (a + b + c) * (1.0f / 3) - inside) < 0) n = n * -1;
  const auto i = Add(m, a, n, {0, 0});
  Add(m, b, n, {(b - a).Magnitude() * uvScale, 0});
  Add(m, c, n, {0, (c - a).Magnitude() * uvScale});
  m.indices.insert(m.indices.end(), {i, i + 1, i + 2});
}

// A surface of revolution round y: `profile` gives (radius, y) from bottom to top with the
// outward normal in the (r, y) plane; rows of the grid follow the profile.
struct ProfilePoint {
  // The normal must have unit length, since Revolve copies it without scaling; v is in metres,
  // before uvScale.
  float radius, y, normalR, normalY, v;
};
void Revolve(MeshData& m, const std::vector<ProfilePoint>& profile, int segments, float uvScale) {
  const auto base = std::uint32_t(m.vertices.size());
  for (const ProfilePoint& p : profile)
    for (int s = 0; s <= segments; ++s) {
      // Column `segments` repeats the position of column 0 but with u a full turn on; sharing
      // column 0 instead would squeeze the whole texture backwards into the last quad.
      const float a = 2 * kPi * float(s) / float(segments);
      const float c = std::cos(a), sn = std::sin(a);
      // u is the distance round this ring: radius 0.5 at uvScale 1 gives about 3.14 repeats. The
      // 0.01 floor keeps u from collapsing to 0 where the profile meets the axis.
      Add(m, {p.radius * c, p.y, p.radius * sn}, {p.normalR * c, p.normalY, p.normalR * sn},
          {float(s) / float(segments) * 2 * kPi * std::max(p.radius, 0.01f) * uvScale, p.v * uvScale});
    }
  const auto row = std::uint32_t(segments + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
      // With 24 segments a row holds 25 vertices, so row 1 starts at base + 25; the quad joins two
      // neighbours with the two above them.
      const std::uint32_t a = base + r * row + s;
      m.AddQuad(a, a + 1, a + row + 1, a + row);
    }
}

// A fan round a centre vertex, with its own rim so that the edge to a cylinder's side stays hard.
// The indices run the same way for either sign of normalY, so one of two opposite discs relies on
// OrientToNormals.
void Disc(MeshData& m, float radius, float y, float normalY, int segments, float uvScale) {
  const auto centre = Add(m, {0, y, 0}, {0, normalY, 0}, {0, 0});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2 * kPi * float(s) / float(segments);
    Add(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, normalY, 0},
        {radius * std::cos(a) * uvScale, radius * std::sin(a) * uvScale});
  }
  for (int s = 0; s < segments; ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + std::uint32_t(s), centre + 2 + std::uint32_t(s)});
}

// Scrambles the bits so that neighbouring inputs give unrelated results. Each step can be undone,
// so different inputs never collide; 0 stays 0.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

Vector3 Normalised(Vector3 v) { return v * (1 / v.Magnitude()); }

}  // namespace

void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // Both triangles share diagonal a c and keep the turning direction of a b c d.
  indices.insert(indices.end(), {a, b, c, a, c, d});
}

void MeshData::OrientToNormals() {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const MeshVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
    const Vector3 facing = Cross(b.position - a.position, c.position - a.position);
    // Only the sign counts, so the summed normals need no scaling. A triangle without area gives 0
    // and is left alone.
    if (Dot(facing, a.normal + b.normal + c.normal) < 0) std::swap(indices[i + 1], indices[i + 2]);
  }
}

float MeshData::BoundingRadius() const {
  float r = 0;
  for (const MeshVertex& v : vertices) r = std::max(r, v.position.Magnitude());
  return r;
}

// Colours only the vertices present now; ones added later start white.
void MeshData::SetColor(Color c) {
  for (MeshVertex& v : vertices) {
    v.r = To8(c.r);
    v.g = To8(c.g);
    v.b = To8(c.b);
    v.a = To8(c.a);
  }
}

MeshData MakeBox(Vector3 s, float uvScale) {
  const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
  MeshData m;
  Face(m, {-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}, uvScale);      // top
  Face(m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, uvScale);  // bottom
  Face(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, uvScale);      // +z
  Face(m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, uvScale);  // -z
  Face(m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, uvScale);      // +x
  Face(m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, uvScale);  // -x
  m.OrientToNormals();
  return m;
}

MeshData MakeWedge(Vector3 s, float uvScale) {
  const float x = s.x / 2, y = s.y / 2, z = s.z / 2;
  // The centroid of the right-angled cross-section (low corner at -z, high edge at +z).
  const Vector3 inside{0, -y / 3, z / 3};
  MeshData m;
  Face(m, {-x, -y, -z}, {x, -y, -z}, {x, y, z}, {-x, y, z}, uvScale, inside);    // the ramp
  Face(m, {-x, -y, -z}, {-x, -y, z}, {x, -y, z}, {x, -y, -z}, uvScale, inside);  // bottom
  Face(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, uvScale, inside);      // the high end
  Triangle(m, {x, -y, -z}, {x, -y, z}, {x, y, z}, uvScale, inside);              // sides
  Triangle(m, {-x, -y, -z}, {-x, y, z}, {-x, -y, z}, uvScale, inside);
  m.OrientToNormals();
  return m;
}

MeshData MakeCylinder(float radius, float height, int segments, float uvScale) {
  // Below 3 segments the outline encloses no area, and 0 would divide by zero in the angles.
  segments = std::clamp(segments, 3, 256);
  const float h = height / 2;
  MeshData m;
  Revolve(m, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, height}}, segments, uvScale);
  Disc(m, radius, h, 1, segments, uvScale);
  Disc(m, radius, -h, -1, segments, uvScale);
  m.OrientToNormals();
  return m;
}

MeshData MakeSphere(float radius, int segments, float uvScale) {
  segments = std::clamp(segments, 4, 256);
  // The profile spans half a turn, so half as many rings keep the quads roughly square: 24
  // segments give 12 rings and 13 x 25 = 325 vertices.
  const int rings = std::max(2, segments / 2);
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -90 to 90 degrees, bottom to top; v is the arc length from the bottom pole, ending
    // at pi x radius.
    const float a = -kPi / 2 + kPi * float(r) / float(rings);
    profile.push_back(
        {radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a), radius * (a + kPi / 2)});
  }
  MeshData m;
  Revolve(m, profile, segments, uvScale);
  m.OrientToNormals();
  return m;
}

MeshData MakeCapsule(float radius, float height, int segments, float uvScale) {
  segments = std::clamp(segments, 4, 256);
  // Half the straight part: height 2 with radius 0.5 gives 0.5. A height under two radii gives 0,
  // which leaves a sphere taller than asked.
  const float half = std::max(0.0f, height / 2 - radius);
  const int cap = std::max(2, segments / 4);
  std::vector<ProfilePoint> profile;
  // Both loops include the equator, so the profile has a point at -half and one at half, and the
  // quads between them form the straight side.
  for (int r = 0; r <= cap; ++r) {  // bottom hemisphere
    const float a = -kPi / 2 + kPi / 2 * float(r) / float(cap);
    profile.push_back({radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a), 0});
  }
  for (int r = 0; r <= cap; ++r) {  // top hemisphere
    const float a = kPi / 2 * float(r) / float(cap);
    profile.push_back({radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a), 0});
  }
  // Measures v as height above the lowest point, whose y is -half - radius.
  for (ProfilePoint& p : profile) p.v = p.y + half + radius;
  MeshData m;
  Revolve(m, profile, segments, uvScale);
  m.OrientToNormals();
  return m;
}

MeshData MakePlane(Vector2 s, float uvScale) {
  const float x = s.x / 2, z = s.y / 2;
  MeshData m;
  Face(m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, uvScale);
  // The face passes through the origin, so Face cannot tell up from down; the normal must be set
  // before OrientToNormals reads it.
  for (MeshVertex& v : m.vertices) v.normal = {0, 1, 0};
  m.OrientToNormals();
  return m;
}

MeshData MakeTorus(float radius, float tubeRadius, int segments, float uvScale) {
  segments = std::clamp(segments, 3, 256);
  const int sides = std::max(3, segments / 2);
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= sides; ++i) {
    // Starts and ends at -pi and pi, the side nearest the axis, so the tube closes there and its
    // texture seam lies within the ring's hole.
    const float a = -kPi + 2 * kPi * float(i) / float(sides);
    profile.push_back({radius + tubeRadius * std::cos(a), tubeRadius * std::sin(a), std::cos(a), std::sin(a),
                       tubeRadius * (a + kPi)});
  }
  MeshData m;
  Revolve(m, profile, segments, uvScale);
  m.OrientToNormals();
  return m;
}

MeshData MakeCone(float radius, float height, int segments, float uvScale) {
  segments = std::clamp(segments, 3, 256);
  const float h = height / 2;
  // `inside` sits on the axis a quarter of the height above the base, clear of the base and the
  // sides.
  const Vector3 inside{0, -h / 2, 0}, tip{0, h, 0};
  MeshData m;
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * float(s) / float(segments), a1 = 2 * kPi * float(s + 1) / float(segments);
    Triangle(m, {radius * std::cos(a0), -h, radius * std::sin(a0)}, tip,
             {radius * std::cos(a1), -h, radius * std::sin(a1)}, uvScale, inside);
  }
  Disc(m, radius, -h, -1, segments, uvScale);
  m.OrientToNormals();
  return m;
}

MeshData MakeRock(float radius, int seed, float uvScale, bool split) {
  // An icosahedron with each edge split once (80 faces), its corners pushed in or out by a
  // hash of the seed, then scaled so the farthest corner lies at `radius`; flat faces. Unsplit,
  // the same rock's 20 faces through its 12 first corners (for far off: it lies inside the split one).
  const float t = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vector3> corners = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vector3& c : corners) c = Normalised(c);
  const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                            {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                            {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                            {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::pair<std::pair<int, int>, int>> midpoints;
  // Returns the corner halfway along an edge, making it on first use. The sorted key gives both
  // faces at an edge the same corner; separate ones would be moved by different hashes and tear
  // the surface open.
  auto midpoint = [&](int a, int b) {
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    for (const auto& [k, i] : midpoints)
      if (k == key) return i;
    corners.push_back(Normalised(corners[std::size_t(a)] + corners[std::size_t(b)]));
    midpoints.push_back({key, int(corners.size() - 1)});
    return int(corners.size() - 1);
  };
  for (const auto& f : faces) {
    // Made even when unsplit: the 30 midpoints take part in `farthest` below, so both versions are
    // scaled alike and their first 12 corners coincide.
    const int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
    if (!split) {
      triangles.push_back({f[0], f[1], f[2]});
      continue;
    }
    triangles.push_back({f[0], ab, ca});
    triangles.push_back({f[1], bc, ab});
    triangles.push_back({f[2], ca, bc});
    triangles.push_back({ab, bc, ca});
  }
  float farthest = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::uint32_t h = Mix(std::uint32_t(seed) * 0x9e3779b9u + std::uint32_t(i) * 0x85ebca6bu);
    // The low 16 bits pick a factor from 0.72 to 1.08; seed 0 hashes corner 0 to 0, giving 0.72.
    corners[i] = corners[i] * (0.72f + 0.36f * float(h & 0xFFFFu) / 65535.0f);
    farthest = std::max(farthest, corners[i].Magnitude());
  }
  // With `farthest` 1.05 and radius 0.5, a corner at 0.84 ends at 0.4.
  for (Vector3& c : corners) c = c * (radius / farthest);
  MeshData m;
  for (const auto& tri : triangles)
    Triangle(m, corners[std::size_t(tri[0])], corners[std::size_t(tri[1])], corners[std::size_t(tri[2])],
             uvScale, {});
  m.OrientToNormals();
  return m;
}

}  // namespace engine
