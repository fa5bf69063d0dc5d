#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "platform/render/MeshData.h"

namespace engine {

// Many meshes in one vertex buffer, drawn a frame's pick at a time in one call: Draw copies the
// picked index ranges, in the order given, into one index buffer (kept while the pick stays the
// same) and draws them together. For what would otherwise be a draw call each: llvmpipe pays
// for every call on the game's thread, however few its triangles.
class MergedMesh {
 public:
  struct Range {
    std::uint32_t first = 0, count = 0;  // in indices
    bool operator==(const Range&) const = default;
  };

  explicit MergedMesh(const MeshData& mesh);
  ~MergedMesh();
  MergedMesh(const MergedMesh&) = delete;
  MergedMesh& operator=(const MergedMesh&) = delete;

  // Draws the ranges of the mesh's indices with the bound program; the triangles drawn.
  long Draw(const std::vector<Range>& ranges);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::vector<std::uint32_t> indices_;
  std::vector<Range> drawn_;
  std::uint32_t count_ = 0;
};

}  // namespace engine
