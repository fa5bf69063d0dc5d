#pragma once
#include <GLES3/gl3.h>

#include <cstdint>

#include "platform/render/MeshData.h"

namespace engine {

// A mesh uploaded to GL: one vertex buffer in the MeshVertex layout and its indices.
class GpuMesh {
 public:
  explicit GpuMesh(const MeshData& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Draws `count` indices from `first` (all of them by default) with the bound program.
  void Draw() const { Draw(0, indexCount_); }
  void Draw(std::uint32_t first, std::uint32_t count) const;
  std::uint32_t indexCount() const { return indexCount_; }

  // Binds MeshVertex attributes 0..3 of the buffer bound to GL_ARRAY_BUFFER to the bound VAO.
  static void BindVertexLayout();
  // Makes a VAO with `mesh`'s vertices uploaded and laid out and an empty index buffer bound to it;
  // leaves the VAO bound, so that the caller fills the index buffer as it needs.
  static void CreateVertexArray(const MeshData& mesh, GLuint& vao, GLuint& vbo, GLuint& ibo);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::uint32_t indexCount_ = 0;
};

}  // namespace engine
