/*
 * Turns glTF bytes into one MeshData. Both public functions end in Decode, which parses the bytes
 * and lets BuildMesh walk the scene: AppendNode multiplies transforms down the tree, AppendMesh
 * visits a node's primitives, and AppendPrimitive reads attributes through AccessorReader and
 * appends to the shared output. Failure travels up as false with the cause in a Reason string,
 * which AppendMesh prefixes with the mesh and primitive and Decode with the model's name. The
 * vertex and index limits hold for the whole model, not for one primitive.
 */
#include "platform/render/GltfLoader.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <cmath>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// A model is read into memory whole; these bound what one file can make the game allocate.
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr std::size_t kMaxIndices = 3u << 20;
constexpr int kMaxNodeDepth = 64;

// Why a model was refused, in words for the log; empty while all is well.
using Reason = std::string;

// Reads accessor element `i` as up to 4 floats (normalised integers scaled to 0..1).
// Make() proves that every element of the accessor lies inside its buffer view and the
// view inside its buffer, so the readers below need no checks of their own.
struct AccessorReader {
  // Points into the parsed model, as does data, so a reader must not outlive that model or a
  // change to its buffers.
  const tinygltf::Accessor* accessor = nullptr;
  const unsigned char* data = nullptr;
  std::size_t stride = 0;
  int components = 0;

  // Follows accessor, buffer view and buffer in turn, testing each index before use because the
  // file supplies them.
  static std::optional<AccessorReader> Make(const tinygltf::Model& model, int index, Reason& why) {
    const std::string name = "accessor " + std::to_string(index);
    if (index < 0 || std::size_t(index) >= model.accessors.size()) {
      why = name + " does not exist";
      return std::nullopt;
    }
    const auto& acc = model.accessors[std::size_t(index)];
    if (acc.bufferView < 0 || std::size_t(acc.bufferView) >= model.bufferViews.size()) {
      why = name + " names no buffer view";
      return std::nullopt;
    }
    const auto& view = model.bufferViews[std::size_t(acc.bufferView)];
    if (view.buffer < 0 || std::size_t(view.buffer) >= model.buffers.size()) {
      why = name + ": its buffer view names no buffer";
      return std::nullopt;
    }
    const std::size_t bufferSize = model.buffers[std::size_t(view.buffer)].data.size();
    AccessorReader r{&acc};
    r.components = tinygltf::GetNumComponentsInType(std::uint32_t(acc.type));
    const int componentSize = tinygltf::GetComponentSizeInBytes(std::uint32_t(acc.componentType));
    // tinygltf gives -1 for values it does not know; testing before the casts below keeps a
    // negative from becoming a huge size.
    if (r.components <= 0 || componentSize <= 0) {
      why = name + " has an unknown type or component type";
      return std::nullopt;
    }
    const std::size_t element = std::size_t(r.components) * std::size_t(componentSize);
    // A byteStride of 0 means tightly packed: three floats give a stride of 12.
    r.stride = view.byteStride ? view.byteStride : element;
    if (acc.count > kMaxVertices * 3) {
      why = name + " has " + std::to_string(acc.count) + " elements, more than a model may hold";
      return std::nullopt;
    }
    // Each comparison subtracts only what the one before proved smaller: nothing can wrap.
    if (view.byteOffset > bufferSize || view.byteLength > bufferSize - view.byteOffset) {
      why = name + ": its buffer view reaches past the end of its buffer";
      return std::nullopt;
    }
    // The last element needs only its own bytes, not a full stride. With 3 elements of 12 bytes at
    // stride 32 in a 76-byte view, (76 - 0 - 12) / 32 = 2 and count - 1 = 2, so they fit exactly;
    // a 75-byte view gives 63 / 32 = 1 and is refused. The empty case is split off because count -
    // 1 would wrap.
    const bool fits =
        acc.count == 0 ? acc.byteOffset <= view.byteLength
                       : acc.byteOffset <= view.byteLength && element <= view.byteLength - acc.byteOffset &&
                             acc.count - 1 <= (view.byteLength - acc.byteOffset - element) / r.stride;
    if (!fits) {
      why = name + " reaches past the end of its buffer view";
      return std::nullopt;
    }
    r.data = model.buffers[std::size_t(view.buffer)].data.data() + view.byteOffset + acc.byteOffset;
    return r;
  }

  // Component c of element i; the caller keeps both in range. memcpy is used because file data may
  // sit at an address not aligned for the type. A normalised byte of 51 becomes 51 / 255 = 0.2;
  // component types without a case read as 0.
  float Component(std::size_t i, int c) const {
    const unsigned char* p = data + stride * i;
    switch (accessor->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, p + c * 4, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return accessor->normalized ? p[c] / 255.0f : float(p[c]);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p + c * 2, 2);
        return accessor->normalized ? v / 65535.0f : float(v);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p + c * 4, 4);
        return float(v);
      }
      default: return 0;
    }
  }
  // Reads whole numbers without passing through float, which cannot hold every integer above
  // 16,777,216. The default branch reads 4 bytes, so AppendPrimitive admits only the three
  // unsigned types before calling this.
  std::uint32_t Index(std::size_t i) const {
    const unsigned char* p = data + stride * i;
    switch (accessor->componentType) {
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

// The node's local transform: a 16-value matrix is taken as it is, otherwise translation *
// rotation * scale, so that a point is scaled first and moved last. A part that is missing or of
// the wrong length counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) return glm::make_mat4(node.matrix.data());
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
  // glTF stores a quaternion as x, y, z, w while this constructor takes w first, hence index 3 in
  // front.
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]), float(node.rotation[1]),
                                  float(node.rotation[2])));
  if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

// Clamps before scaling, so products above 1 stay at 255 instead of wrapping; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t To8(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// An optional attribute: absent is fine, present but unreadable refuses the model.
bool OptionalAttribute(const tinygltf::Model& model, const tinygltf::Primitive& prim, const char* name,
                       int minComponents, std::optional<AccessorReader>& out, Reason& why) {
  const auto it = prim.attributes.find(name);
  if (it == prim.attributes.end()) return true;
  out = AccessorReader::Make(model, it->second, why);
  if (!out) return false;
  if (out->components < minComponents) {
    why = std::string(name) + " has fewer than " + std::to_string(minComponents) + " components";
    return false;
  }
  return true;
}

// Checks the accessors and limits before appending, then adds vertices first and indices last. A
// failure midway leaves vertices in out, so the mesh must be discarded after false, as Decode
// does.
bool AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const glm::mat4& transform,
                     MeshData& out, Reason& why) {
  // Strips and fans are skipped here too; -1 is tinygltf's value for a mode not set and counts as
  // triangles.
  if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points and lines are skipped
  const auto pos = prim.attributes.find("POSITION");
  if (pos == prim.attributes.end()) {
    why = "a primitive has no POSITION";
    return false;
  }
  auto positions = AccessorReader::Make(model, pos->second, why);
  if (!positions) return false;
  if (positions->components < 3) {
    why = "POSITION has fewer than 3 components";
    return false;
  }
  std::optional<AccessorReader> normals, uvs, colours;
  if (!OptionalAttribute(model, prim, "NORMAL", 3, normals, why) ||
      !OptionalAttribute(model, prim, "TEXCOORD_0", 2, uvs, why) ||
      !OptionalAttribute(model, prim, "COLOR_0", 3, colours, why))
    return false;
  const std::size_t count = positions->accessor->count;
  // The subtraction cannot wrap, as this same test has kept out.vertices within the limit for
  // earlier primitives.
  if (count > kMaxVertices - out.vertices.size()) {
    why = "more than " + std::to_string(kMaxVertices) + " vertices";
    return false;
  }
  std::optional<AccessorReader> idx;
  if (prim.indices >= 0) {
    idx = AccessorReader::Make(model, prim.indices, why);
    if (!idx) return false;
    const int type = idx->accessor->componentType;
    // Index() does not check the type and would read floats as bit patterns, so other types end
    // here.
    if (idx->components != 1 || (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                 type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                 type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
      why = "indices are not unsigned whole numbers of one component";
      return false;
    }
  }
  const std::size_t indexCount = idx ? idx->accessor->count : count;
  if (indexCount > kMaxIndices - out.indices.size()) {
    why = "more than " + std::to_string(kMaxIndices) + " indices";
    return false;
  }
  std::array<double, 4> factor{1, 1, 1, 1};
  if (prim.material >= 0 && std::size_t(prim.material) < model.materials.size()) {
    const auto& f = model.materials[std::size_t(prim.material)].pbrMetallicRoughness.baseColorFactor;
    for (std::size_t i = 0; i < 4 && i < f.size(); ++i) factor[i] = f[i];
  }
  // Normals need the inverse transpose to stay perpendicular under uneven scale: with x doubled,
  // the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
  // 0), and their dot product is still 0.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Indices in the file start at 0 for each primitive; with 100 vertices already in out, its index
  // 2 is stored as 102.
  const auto base = std::uint32_t(out.vertices.size());
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex v;
    const glm::vec4 p = transform * glm::vec4(positions->Component(i, 0), positions->Component(i, 1),
                                              positions->Component(i, 2), 1);
    // Tested after the transform, so overflow from a huge scale is caught as well as bad numbers
    // in the file.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      why = "a vertex position is not a finite number";
      return false;
    }
    v.position = {p.x, p.y, p.z};
    // An attribute whose element count differs from the positions' is ignored, since reading it by
    // i could run past its end; normals are then computed from the faces below.
    if (normals && normals->accessor->count == count) {
      glm::vec3 n =
          glm::normalize(normalMatrix * glm::vec3(normals->Component(i, 0), normals->Component(i, 1),
                                                  normals->Component(i, 2)));
      v.normal = {n.x, n.y, n.z};
    }
    if (uvs && uvs->accessor->count == count) v.uv = {uvs->Component(i, 0), uvs->Component(i, 1)};
    std::array<double, 4> c{1, 1, 1, 1};
    if (colours && colours->accessor->count == count)
      for (int k = 0; k < std::min(colours->components, 4); ++k) c[std::size_t(k)] = colours->Component(i, k);
    // With a vertex red of 0.5 and a material red of 0.5, 0.25 * 255 = 63.75 is stored as 64.
    v.r = To8(c[0] * factor[0]);
    v.g = To8(c[1] * factor[1]);
    v.b = To8(c[2] * factor[2]);
    v.a = To8(c[3] * factor[3]);
    out.vertices.push_back(v);
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(indexCount);
  if (idx) {
    for (std::size_t i = 0; i < indexCount; ++i) {
      const std::uint32_t k = idx->Index(i);
      // Compared with this primitive's own count before base is added, so an index cannot reach
      // another primitive's vertices or pass the array's end.
      if (k >= count) {
        why = "index " + std::to_string(k) + " names no vertex (the primitive has " + std::to_string(count) + ")";
        return false;
      }
      indices.push_back(base + k);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) indices.push_back(base + std::uint32_t(i));
  }
  // Drops an unfinished last triangle, 8 indices becoming 6, so the loop below can read t + 1 and
  // t + 2.
  indices.resize(indices.size() / 3 * 3);
  if (!normals || normals->accessor->count != count) {  // flat normals from the faces
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      MeshVertex &a = out.vertices[indices[t]], &b = out.vertices[indices[t + 1]],
                 &c = out.vertices[indices[t + 2]];
      const glm::vec3 pa(a.position.x, a.position.y, a.position.z),
          pb(b.position.x, b.position.y, b.position.z), pc(c.position.x, c.position.y, c.position.z);
      glm::vec3 n = glm::cross(pb - pa, pc - pa);
      // A triangle with no area keeps a zero normal, since normalising it would divide by zero.
      if (glm::length(n) > 0) n = glm::normalize(n);
      a.normal = b.normal = c.normal = {n.x, n.y, n.z};
    }
  }
  out.indices.insert(out.indices.end(), indices.begin(), indices.end());
  return true;
}

bool AppendMesh(const tinygltf::Model& model, int index, const glm::mat4& transform, MeshData& out, Reason& why) {
  if (index < 0 || std::size_t(index) >= model.meshes.size()) {
    why = "mesh " + std::to_string(index) + " does not exist";
    return false;
  }
  const auto& primitives = model.meshes[std::size_t(index)].primitives;
  for (std::size_t p = 0; p < primitives.size(); ++p)
    if (!AppendPrimitive(model, primitives[p], transform, out, why)) {
      why = "mesh " + std::to_string(index) + ", primitive " + std::to_string(p) + ": " + why;
      return false;
    }
  return true;
}

// Walks the node tree. Each node may be placed once: a node reached a second time (a cycle
// or two parents naming the same child) is refused, so the walk ends after at most one visit
// of every node.
bool AppendNode(const tinygltf::Model& model, int index, const glm::mat4& parent, int depth,
                std::vector<bool>& placed, MeshData& out, Reason& why) {
  if (index < 0 || std::size_t(index) >= model.nodes.size()) {
    why = "node " + std::to_string(index) + " does not exist";
    return false;
  }
  if (placed[std::size_t(index)]) {
    why = "node " + std::to_string(index) + " is placed more than once (a cycle or a shared child)";
    return false;
  }
  if (depth > kMaxNodeDepth) {
    why = "nodes are nested deeper than " + std::to_string(kMaxNodeDepth) + " levels";
    return false;
  }
  // Set before the children are visited, so that a child naming this node or an ancestor is
  // caught.
  placed[std::size_t(index)] = true;
  const auto& node = model.nodes[std::size_t(index)];
  // Parent on the left: a vertex goes through the node's own transform first, then through its
  // ancestors'.
  const glm::mat4 m = parent * NodeMatrix(node);
  if (node.mesh >= 0 && !AppendMesh(model, node.mesh, m, out, why)) return false;
  for (int child : node.children)
    if (!AppendNode(model, child, m, depth + 1, placed, out, why)) return false;
  return true;
}

bool BuildMesh(const tinygltf::Model& model, MeshData& mesh, Reason& why) {
  // Without scenes there are no placements to follow, so each mesh is added once, untransformed.
  if (model.scenes.empty()) {
    for (std::size_t m = 0; m < model.meshes.size(); ++m)
      if (!AppendMesh(model, int(m), glm::mat4(1.0f), mesh, why)) return false;
    return true;
  }
  // A negative defaultScene means the file names none; the first scene is used.
  const std::size_t scene = model.defaultScene >= 0 ? std::size_t(model.defaultScene) : 0;
  if (scene >= model.scenes.size()) {
    why = "the default scene " + std::to_string(scene) + " does not exist";
    return false;
  }
  std::vector<bool> placed(model.nodes.size(), false);
  for (int node : model.scenes[scene].nodes)
    if (!AppendNode(model, node, glm::mat4(1.0f), 0, placed, mesh, why)) return false;
  return true;
}

// Refuses every file a model names beside itself: used where the model comes from memory.
bool NoFileExists(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "a model read from memory cannot name the file " + path;
  return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

Result<MeshData> Decode(const std::string& name, const unsigned char* bytes, std::size_t size,
                        const std::string& baseDir, bool filesBeside) {
  auto fail = [&](const std::string& reason) -> Result<MeshData> { return Fail("model " + name + ": " + reason); };
  // The parser takes its length as unsigned int, and the casts below would cut a larger size
  // short.
  if (size > std::numeric_limits<unsigned int>::max()) return fail("the file is larger than 4 GB");
  // The parser throws on some malformed files (a .glb whose buffer has no bytes, for one);
  // a model that cannot be read is refused like any other, never an abort.
  try {
    tinygltf::TinyGLTF loader;
    // Claims success without decoding, so that a model carrying images still parses.
    loader.SetImageLoader([](tinygltf::Image*, const int, std::string*, std::string*, int, int,
                             const unsigned char*, int, void*) { return true; },
                          nullptr);  // textures come from the material's own PNG, not the model
    if (!filesBeside) loader.SetFsCallbacks({NoFileExists, SamePath, NoFileRead, NoFileWrite, nullptr});
    tinygltf::Model model;
    std::string err, warn;
    // The length is tested first so that memcmp does not read past an input shorter than 4 bytes.
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    const bool parsed =
        binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes, unsigned(size), baseDir)
               : loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes),
                                            unsigned(size), baseDir);
    if (!parsed) return fail(err.empty() ? "cannot be read" : err);
    MeshData mesh;
    Reason why;
    if (!BuildMesh(model, mesh, why)) return fail(why);
    // A model made only of points or lines ends here, its primitives having been skipped without
    // an error.
    if (mesh.indices.empty()) return fail("holds no triangles");
    mesh.OrientToNormals();
    return mesh;
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, which would otherwise take it.
    return fail("too large to read");
  } catch (const std::exception& e) {
    return fail(std::string("cannot be read: ") + e.what());
  }
}

}  // namespace

Result<MeshData> LoadGltfMesh(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes;
  if (in.is_open()) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return Fail("model " + path.string() + ": cannot be read");
  // The model's own folder is the base for the buffer files it names.
  return Decode(path.string(), bytes.data(), bytes.size(), path.parent_path().string(), true);
}

Result<MeshData> DecodeGltfMesh(std::span<const std::uint8_t> bytes, const std::string& name) {
  return Decode(name, bytes.data(), bytes.size(), "", false);
}

}  // namespace engine
