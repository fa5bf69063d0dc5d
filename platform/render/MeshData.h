#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct MeshVertex {
  Vector3 position;
  Vector3 normal{0, 1, 0};
  Vector2 uv;
  std::uint8_t r = 255, g = 255, b = 255, a = 255;  // vertex colour
};

// A triangle mesh in memory, the form every mesh source (primitive, glTF, terrain chunk)
// produces and the renderer uploads. Triangles are wound so that, seen from the side their
// normals face, their corners turn as cross(b - a, c - a) points along the normal.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  // Appends a triangle fan-free quad a b c d (in order round its edge).
  void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  // Rewinds every triangle whose corners turn against its vertex normals.
  void OrientToNormals();
  // The smallest sphere round the local origin that holds every vertex.
  float BoundingRadius() const;
  void SetColor(Color c);
};

// Primitive shapes (see MeshShape for their dimensions). `uvScale` is texture repeats per metre.
MeshData MakeBox(Vector3 size, float uvScale = 1);
MeshData MakeWedge(Vector3 size, float uvScale = 1);
MeshData MakeCylinder(float radius, float height, int segments, float uvScale = 1);
MeshData MakeSphere(float radius, int segments, float uvScale = 1);
MeshData MakeCapsule(float radius, float height, int segments, float uvScale = 1);
MeshData MakePlane(Vector2 size, float uvScale = 1);
MeshData MakeTorus(float radius, float tubeRadius, int segments, float uvScale = 1);
MeshData MakeCone(float radius, float height, int segments, float uvScale = 1);
MeshData MakeRock(float radius, int seed, float uvScale = 1, bool split = true);

}  // namespace engine
