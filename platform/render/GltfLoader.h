#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/core/Result.h"
#include "platform/render/MeshData.h"

namespace engine {

// Reads a glTF 2.0 model (.gltf with its buffers beside it, or a binary .glb) into one mesh:
// every triangle primitive of every mesh the default scene's nodes place, in the scene's
// space (node transforms applied). Positions are required; normals are computed per face
// when missing; texture coordinates and vertex colours (COLOR_0) are read when present,
// and each primitive's material base colour factor is multiplied into its vertex colours.
// Fails, with the model's path and the reason, for a file that does not
// parse, holds no triangles, reaches outside its buffers, places a node twice (a cycle or a
// shared child) or holds more than a million vertices; it never throws.
Result<MeshData> LoadGltfMesh(const std::filesystem::path& path);

// The same for a model already in memory (a .glb when it starts with "glTF", else .gltf
// text); `name` stands for the file in messages. Buffers must be inside the bytes (a .glb's
// own or data URIs): a model from memory may not name files.
Result<MeshData> DecodeGltfMesh(std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace engine
