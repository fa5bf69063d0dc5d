// Feeds arbitrary bytes to the glTF model loader (.glb when they start with "glTF", else .gltf
// text). A model is either refused with a reason or gives triangles whose indices all name a
// vertex; anything else, and any crash, leak or hang, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/render/GltfLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto mesh = engine::DecodeGltfMesh(std::span<const std::uint8_t>(data, size), "fuzz");
  if (!mesh) {
    if (mesh.error().empty()) std::abort();  // every refusal carries a reason
    return 0;
  }
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) std::abort();
  for (const std::uint32_t index : mesh->indices)
    if (index >= mesh->vertices.size()) std::abort();
  return 0;
}
