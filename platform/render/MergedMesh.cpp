/*
 * Keeps the indices in memory and refills a GL index buffer from the chosen ranges only when they
 * differ from the last ones drawn.
 */
#include "platform/render/MergedMesh.h"

#include "platform/render/GpuMesh.h"

namespace engine {

MergedMesh::MergedMesh(const MeshData& mesh) : indices_(mesh.indices) {
  GpuMesh::CreateVertexArray(mesh, vao_, vbo_, ibo_);
  glBindVertexArray(0);
}

MergedMesh::~MergedMesh() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

long MergedMesh::Draw(const std::vector<Range>& ranges) {
  // Bound before the upload, because the index buffer binding belongs to the vertex array.
  glBindVertexArray(vao_);
  if (ranges != drawn_) {
    std::vector<std::uint32_t> merged;
    // Precondition: first + count of a range must not exceed indices_.size().
    for (const Range& r : ranges)
      merged.insert(merged.end(), indices_.begin() + r.first, indices_.begin() + r.first + r.count);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(merged.size() * sizeof(std::uint32_t)), merged.data(),
                 GL_DYNAMIC_DRAW);
    drawn_ = ranges;
    count_ = std::uint32_t(merged.size());
  }
  if (count_) glDrawElements(GL_TRIANGLES, GLsizei(count_), GL_UNSIGNED_INT, nullptr);
  return long(count_ / 3);
}

}  // namespace engine
