/*
 * Flattens a glTF model into a single MeshData. LoadGltfMesh parses the model, then AppendNode
 * walks the scene's nodes, multiplying transforms on the way down, and AppendPrimitive adds each
 * triangle primitive's transformed vertices and shifted indices to the shared output.
 * AccessorReader sits beneath that: it checks an accessor against its buffer once, then decodes
 * elements one at a time. A broken primitive does not stop the walk but clears a shared `ok` flag,
 * and the load then fails as a whole.
 */
#include "platform/render/GltfLoader.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Lets a caller set the error and return an empty optional in one statement; `error` may be null.
template <class T>
std::optional<T> Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// Reads accessor element `i` as up to 4 floats (normalised integers scaled to 0..1).
struct AccessorReader {
  // Held by reference, so a reader must not outlive the model it was made from.
  const tinygltf::Model& model;
  const tinygltf::Accessor& accessor;
  const unsigned char* data = nullptr;
  std::size_t stride = 0;
  int components = 0;

  // Follows accessor to view to buffer and gives nullopt if an index on the way is out of range or
  // the last element would end past the buffer. Component and Index do no range checks of their
  // own, so callers keep `i` below accessor.count and `c` below `components`.
  static std::optional<AccessorReader> Make(const tinygltf::Model& model, int index) {
    if (index < 0 || std::size_t(index) >= model.accessors.size()) return std::nullopt;
    const auto& acc = model.accessors[std::size_t(index)];
    if (acc.bufferView < 0 || std::size_t(acc.bufferView) >= model.bufferViews.size()) return std::nullopt;
    const auto& view = model.bufferViews[std::size_t(acc.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size()) return std::nullopt;
    const auto& buffer = model.buffers[std::size_t(view.buffer)];
    AccessorReader r{model, acc};
    r.components = tinygltf::GetNumComponentsInType(std::uint32_t(acc.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(acc.componentType));
    if (r.components <= 0 || componentSize <= 0) return std::nullopt;
    // A stride of 0 means tightly packed elements.
    r.stride = view.byteStride ? view.byteStride : std::size_t(r.components * componentSize);
    const std::size_t start = view.byteOffset + acc.byteOffset;
    // The last element needs only its own bytes, not a full stride. Three vec3 floats at stride 16
    // need 16 * 2 + 12 = 44 bytes, not 48.
    const std::size_t need =
        acc.count ? start + r.stride * (acc.count - 1) + std::size_t(r.components * componentSize) : start;
    if (need > buffer.data.size() || view.byteOffset + view.byteLength > buffer.data.size())
      return std::nullopt;
    r.data = buffer.data.data() + start;
    return r;
  }

  float Component(std::size_t i, int c) const {
    const unsigned char* p = data + stride * i;
    switch (accessor.componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied with memcpy, since the bytes may not be aligned for a direct read.
        std::memcpy(&f, p + c * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return accessor.normalized ? p[c] / 255.0f : float(p[c]);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p + c * 2, 2);
        return accessor.normalized ? v / 65535.0f : float(v);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p + c * 4, 4);
        return float(v);
      }
      default: return 0;
    }
  }
  // Kept apart from Component because a float cannot hold every 32-bit index: 16777217 would come
  // back as 16777216.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data + stride * i;
    switch (accessor.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      default: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
    }
  }
};

// A node gives either a full column-major matrix or separate parts. The parts multiply as
// translation * rotation * scale, so a point is scaled first and moved last.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) return glm::make_mat4(node.matrix.data());
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores quaternions as x, y, z, w while glm's constructor takes w first.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                                  float(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

std::uint8_t To8(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// Returns false for missing positions or unusable indices. Vertices added before the failure stay
// in `out`, which is harmless only because LoadGltfMesh then discards the whole mesh.
bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim,
                     const glm::mat4& transform, MeshData& out) {
  // Mode -1 is tinygltf's unset value and counts as triangles, the glTF default.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines are skipped
  const auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) return false;
  auto positions = AccessorReader::Make(model, pos->second);
  if (!positions || positions->components < 3) return false;
  auto attribute = [&](const char* name) -> std::optional<AccessorReader> {
    auto it = prim.attributes.find(name);
    return it == prim.attributes.end() ? std::nullopt : AccessorReader::Make(model, it->second);
  };
  const auto normals = attribute("NORMAL");
  const auto uvs = attribute("TEXCOORD_0");
  const auto colours = attribute("COLOR_0");
  // Stays white when the primitive has no material, leaving its vertex colours as they are.
  std::array<double, 4> factor{1, 1, 1, 1};
  if (prim.material >= 0 && std::size_t(prim.material) < model.materials.size()) {
    const auto& f = model.materials[std::size_t(prim.material)].pbrMetallicRoughness.baseColorFactor;
    for (std::size_t i = 0; i < 4 && i < f.size(); ++i) factor[i] = f[i];
  }
  // The inverse transpose keeps normals perpendicular under uneven scaling: where a scale of (2,
  // 1, 1) doubles x in positions, it halves x in normals.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A primitive's indices count from its own first vertex. With 100 vertices already in `out`, its
  // index 3 is stored as 103.
  const auto base = std::uint32_t(out.vertices.size());
  const std::size_t count = positions->accessor.count;
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex v;
    const glm::vec4 p = transform * glm::vec4(positions->Component(i, 0), positions->Component(i, 1),
                                              positions->Component(i, 2), 1);
    v.position = {p.x, p.y, p.z};
    // An attribute is used only if it has one element per position; otherwise reading element `i`
    // could run past its data.
    if (normals && normals->accessor.count == count) {
      glm::vec3 n =
          glm::normalize(normalMatrix * glm::vec3(normals->Component(i, 0), normals->Component(i, 1),
                                                  normals->Component(i, 2)));
      v.normal = {n.x, n.y, n.z};
    }
    if (uvs && uvs->accessor.count == count) v.uv = {uvs->Component(i, 0), uvs->Component(i, 1)};
    std::array<double, 4> c{1, 1, 1, 1};
    // Colours may have three components; alpha then keeps its 1.
    if (colours && colours->accessor.count == count)
      for (int k = 0; k < std::min(colours->components, 4); ++k) c[std::size_t(k)] = colours->Component(i, k);
    // Half red under a factor of 0.5 gives 0.25 * 255 = 63.75, stored as 64.
    v.r = To8(c[0] * factor[0]);
    v.g = To8(c[1] * factor[1]);
    v.b = To8(c[2] * factor[2]);
    v.a = To8(c[3] * factor[3]);
    out.vertices.push_back(v);
  }
  std::vector<std::uint32_t> indices;
  if (prim.indices >= 0) {
    auto idx = AccessorReader::Make(model, prim.indices);
    if (!idx) return false;
    for (std::size_t i = 0; i < idx->accessor.count; ++i) {
      const std::uint32_t k = idx->Index(i);
      // Tested before `base` is added, since a larger index would otherwise point into another
      // primitive's vertices or past the end.
      if (k >= count) return false;
      indices.push_back(base + k);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) indices.push_back(base + std::uint32_t(i));
  }
  // Drops a trailing partial triangle, so 7 indices become 6 and the loop below can read three at
  // a time.
  indices.resize(indices.size() / 3 * 3);
  if (!normals || normals->accessor.count != count) {  // flat normals from the faces
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      MeshVertex &a = out.vertices[indices[t]], &b = out.vertices[indices[t + 1]],
                 &c = out.vertices[indices[t + 2]];
      const glm::vec3 pa(a.position.x, a.position.y, a.position.z),
          pb(b.position.x, b.position.y, b.position.z), pc(c.position.x, c.position.y, c.position.z);
      glm::vec3 n = glm::cross(pb - pa, pc - pa);
      // A triangle with no area has a zero cross product, which cannot be normalised and stays
      // zero.
      if (glm::length(n) > 0) n = glm::normalize(n);
      a.normal = b.normal = c.normal = {n.x, n.y, n.z};
    }
  }
  out.indices.insert(out.indices.end(), indices.begin(), indices.end());
  return true;
}

void AppendNode(const tinygltf::Model& model, int index, const glm::mat4& parent, MeshData& out, bool& ok,
                int depth) {
  // Nodes more than 64 levels deep are ignored, which also ends the recursion if children form a
  // loop.
  if (index < 0 || std::size_t(index) >= model.nodes.size() || depth > 64) return;
  const auto& node = model.nodes[std::size_t(index)];
  const glm::mat4 m = parent * NodeMatrix(node);
  // A node without a mesh still passes its transform on to its children. AppendPrimitive stands
  // before `&& ok` so that it runs even after an earlier failure.
  if (node.mesh >= 0 && std::size_t(node.mesh) < model.meshes.size())
    for (const auto& prim : model.meshes[std::size_t(node.mesh)].primitives)
      ok = AppendPrimitive(model, prim, m, out) && ok;
  for (int child : node.children) AppendNode(model, child, m, out, ok, depth + 1);
}

}  // namespace

std::optional<MeshData> LoadGltfMesh(const std::filesystem::path& path, std::string* error) {
  tinygltf::TinyGLTF loader;
  // With stb_image compiled out tinygltf has no image decoder, so this callback accepts each image
  // without decoding it.
  loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                           const unsigned char*, int, void*) { return true; },
                        nullptr);  // textures come from the material's own PNG, not the model
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = path.extension() == ".glb";
  const bool parsed = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path.string())
                             : loader.LoadASCIIFromFile(&model, &err, &warn, path.string());
  if (!parsed)
    return Fail<MeshData>(error, "model " + path.string() + ": " + (err.empty() ? "cannot be read" : err));
  MeshData mesh;
  bool ok = true;
  if (!model.scenes.empty()) {
    // defaultScene is -1 when the model names none, and the first scene is used. An index past the
    // end adds nothing and ends in the "no triangles" error.
    const std::size_t scene = model.defaultScene >= 0 ? std::size_t(model.defaultScene) : 0;
    if (scene < model.scenes.size())
      for (int node : model.scenes[scene].nodes) AppendNode(model, node, glm::mat4(1.0f), mesh, ok, 0);
  } else {
    // With no scene to place them, all meshes are taken once, untransformed.
    for (const auto& m : model.meshes)
      for (const auto& prim : m.primitives) ok = AppendPrimitive(model, prim, glm::mat4(1.0f), mesh) && ok;
  }
  if (!ok) return Fail<MeshData>(error, "model " + path.string() + ": a mesh primitive has broken accessors");
  if (mesh.indices.empty()) return Fail<MeshData>(error, "model " + path.string() + " holds no triangles");
  mesh.OrientToNormals();
  return mesh;
}

}  // namespace engine
