/*
 * Uploads a mesh's vertices and 32-bit indices once into buffers tied to a vertex array object,
 * then draws ranges of them. The vertex setup is split into static steps so that other code can
 * reuse it and fill the index buffer its own way. Construction, drawing and destruction need the
 * GL context current.
 */
#include "platform/render/GpuMesh.h"

#include <cstddef>

namespace engine {

void GpuMesh::BindVertexLayout() {
  const auto stride = GLsizei(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  // Four bytes starting at r, normalised so that 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(MeshVertex, r)));
}

void GpuMesh::CreateVertexArray(const MeshData& mesh, GLuint& vao, GLuint& vbo, GLuint& ibo) {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  // Must follow the vertex buffer's binding: each attribute records the buffer bound at that
  // moment.
  BindVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
}

GpuMesh::GpuMesh(const MeshData& mesh) : indexCount_(std::uint32_t(mesh.indices.size())) {
  CreateVertexArray(mesh, vao_, vbo_, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

void GpuMesh::Draw(std::uint32_t first, std::uint32_t count) const {
  if (!count) return;
  glBindVertexArray(vao_);
  // GL wants a byte offset here: first = 6 gives 24.
  glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
}

}  // namespace engine
