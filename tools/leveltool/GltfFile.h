#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace leveltool {

// One triangle mesh in world coordinates with per-vertex normals and colours.
struct MeshArrays {
  std::vector<float> positions;  // x, y, z per vertex
  std::vector<float> normals;    // x, y, z per vertex
  std::vector<float> colours;    // colourComponents per vertex (linear 0-1)
  int colourComponents = 3;      // 3: RGB, 4: RGBA
  std::vector<std::uint32_t> indices;
};

// The mesh as a glTF 2.0 file: one node named `name`, one mesh, its buffer inline.
std::string MeshGltf(const std::string& name, const MeshArrays& mesh);

}  // namespace leveltool
