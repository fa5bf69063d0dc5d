#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/MeshData.h"

namespace engine {

// Reads a glTF 2.0 model (.gltf with its buffers beside it, or a binary .glb) into one mesh:
// every triangle primitive of every mesh the default scene's nodes place, in the scene's
// space (node transforms applied). Positions are required; normals are computed per face
// when missing; texture coordinates and vertex colours (COLOR_0) are read when present,
// and each primitive's material base colour factor is multiplied into its vertex colours.
// Returns nullopt, with the reason in `error`, for a file that does not parse or holds no
// triangles.
std::optional<MeshData> LoadGltfMesh(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
