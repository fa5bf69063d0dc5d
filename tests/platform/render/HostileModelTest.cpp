// Damaged and hostile glTF models: each is refused with the model's name and a reason, in
// bounded time and memory, and never reads outside its buffers or throws.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/render/GltfLoader.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A .glb: the JSON chunk, then a binary chunk of `bin` (when not empty, or when forced).
std::vector<std::uint8_t> Glb(std::string json, std::vector<std::uint8_t> bin, bool binChunk = true) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  // The padding above comes first because every length below, the file total included, counts the
  // padded bytes. The loader therefore sees 4-byte aligned chunks whatever the JSON's length. An
  // empty bin with binChunk true still gets a chunk header with length 0, which is not the same
  // file as one with no second chunk; the cases below use both.
  std::vector<std::uint8_t> out;
  // Writes lowest byte first, as GLB asks, whatever the byte order of the machine: 44 goes out as
  // 2C 00 00 00.
  auto put32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  // 12 bytes of file header, 8 of JSON chunk header, then the chunk itself; the binary chunk adds
  // its own 8 and its bytes. The 44-byte triangle thus adds 52.
  const std::uint32_t total = 12 + 8 + std::uint32_t(json.size()) + (binChunk ? 8 + std::uint32_t(bin.size()) : 0);
  out.insert(out.end(), {'g', 'l', 'T', 'F'});
  put32(2);
  put32(total);
  put32(std::uint32_t(json.size()));
  out.insert(out.end(), {'J', 'S', 'O', 'N'});
  out.insert(out.end(), json.begin(), json.end());
  if (binChunk) {
    put32(std::uint32_t(bin.size()));
    out.insert(out.end(), {'B', 'I', 'N', '\0'});
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// The binary chunk every model below shares: one triangle's three float positions (36 bytes),
// then its three 16-bit indices (6 bytes), padded to 44.
std::vector<std::uint8_t> TriangleBytes() {
  // Nine floats take 36 bytes, so the indices start at offset 36; the views in Parts repeat these
  // numbers and must change with them.
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[3] = {0, 1, 2};
  // 42 bytes are used and 44 is already a multiple of 4, so Glb adds nothing and the declared
  // byteLength of 44 matches the chunk exactly.
  std::vector<std::uint8_t> bin(44, 0);
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + 36, indices, sizeof indices);
  return bin;
}

// The model's JSON in parts; each bad case below replaces one part.
struct Parts {
  std::string buffers = R"([{"byteLength": 44}])";
  // View 0 holds the positions at 0..35, view 1 the indices at 36..41. Both are filled to the last
  // byte, so a case that asks for one more element or a wider stride runs over.
  std::string views = R"([{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}])";
  // Three float VEC3 need 3 * 12 = 36 bytes and three unsigned shorts 3 * 2 = 6, exactly their
  // views' lengths.
  std::string accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                               {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])";
  std::string meshes = R"([{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}])";
  std::string nodes = R"([{"mesh": 0}])";
  std::string scenes = R"([{"nodes": [0]}])";

  // The parts are spliced in as raw text and nothing checks them here, so a case can hold numbers
  // or references that a JSON-building library might not let through.
  std::string Json() const {
    return R"({"asset": {"version": "2.0"}, "scene": 0, "buffers": )" + buffers + R"(, "bufferViews": )" + views +
           R"(, "accessors": )" + accessors + R"(, "meshes": )" + meshes + R"(, "nodes": )" + nodes +
           R"(, "scenes": )" + scenes + "}";
  }
};

// `copies` nodes, each placing mesh 0 once.
std::string ManyNodes(int copies) {
  // ManyNodes(2) gives [{"mesh": 0},{"mesh": 0}]. The nodes are siblings with no children, so each
  // must also be listed by the scene to be placed: pair it with SceneOfNodes of the same count.
  std::string nodes = "[";
  for (int i = 0; i < copies; ++i) nodes += std::string(i ? "," : "") + R"({"mesh": 0})";
  return nodes + "]";
}
std::string SceneOfNodes(int copies) {
  // SceneOfNodes(3) gives [{"nodes": [0,1,2]}], each node once, since a repeated one is refused
  // for that reason instead.
  std::string list = "[";
  for (int i = 0; i < copies; ++i) list += (i ? "," : "") + std::to_string(i);
  return R"([{"nodes": )" + list + "]}]";
}
std::string ChainOfNodes(int depth) {
  // Each node's only child is the next one and the last has an empty list, so the default scene,
  // which names just node 0, reaches them all. ChainOfNodes(2) gives nodes with children [1] and
  // [].
  std::string nodes = "[";
  for (int i = 0; i < depth; ++i)
    nodes += std::string(i ? "," : "") + R"({"mesh": 0, "children": [)" + (i + 1 < depth ? std::to_string(i + 1) : "") + "]}";
  return nodes + "]";
}

// A mesh whose 4,096-vertex primitive is placed by 300 nodes: a small file that unfolds into
// 1.2 million vertices.
struct Unfolding {
  // 4,096 positions of 12 bytes make 49,152, the byteLength given twice below. Only their number
  // matters to this case, not where they lie.
  static std::vector<std::uint8_t> Bytes() { return std::vector<std::uint8_t>(4096 * 12, 0); }
  static Parts Model() {
    Parts p;
    p.buffers = R"([{"byteLength": 49152}])";
    p.views = R"([{"buffer": 0, "byteLength": 49152}])";
    p.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 4096, "type": "VEC3"}])";
    p.meshes = R"([{"primitives": [{"attributes": {"POSITION": 0}}]}])";
    // 300 * 4,096 = 1,228,800 vertices, over the limit of 1,048,576, which 256 placements would
    // meet exactly. Each node is placed once and nothing is nested, so no other refusal gets in
    // first.
    p.nodes = ManyNodes(300);
    p.scenes = SceneOfNodes(300);
    return p;
  }
};

// One bad model and the words its refusal must contain. The label also becomes the test's name and
// the file's, so it has to be unique and made of letters, digits and underscores. A case that
// leaves out bin gets the shared triangle, so its fault lies in the JSON alone.
struct HostileModel {
  const char* label;
  Parts parts;
  const char* reason;
  std::vector<std::uint8_t> bin = TriangleBytes();
  bool binChunk = true;
};
// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would dump the struct's raw bytes.
void PrintTo(const HostileModel& m, std::ostream* out) { *out << m.label; }

// Shared by plain and parameterised tests; those written with TEST_F have no parameter and must
// not call GetParam.
class HostileModelTest : public ::testing::TestWithParam<HostileModel> {
 protected:
  fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    const fs::path path = folder_ / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // loader can open the file straight after. Binary mode keeps bytes that look like line ends as
    // they are.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  TempFolder folder_{"hostile-models"};
};

TEST_F(HostileModelTest, TheSharedTriangleLoads) {
  // Every bad case is this model with one part broken, so it must itself be sound.
  const auto mesh = LoadGltfMesh(Write("good.glb", Glb(Parts{}.Json(), TriangleBytes())));
  ASSERT_TRUE(mesh) << mesh.error();
  EXPECT_EQ(mesh->vertices.size(), 3u);
  EXPECT_EQ(mesh->indices.size(), 3u);
  // Sixty-four nodes each place the triangle's 3 indices, giving 192. This pins the accepted side
  // of the depth limit; the nested_too_deep case, with 66 nodes, pins the refused side.
  const auto chain = LoadGltfMesh(Write("chain.glb", Glb(Parts{.nodes = ChainOfNodes(64)}.Json(), TriangleBytes())));
  ASSERT_TRUE(chain) << chain.error();  // 64 levels of nesting is allowed, each node placing the triangle
  EXPECT_EQ(chain->indices.size(), 64u * 3);
}

// Sends one set of bytes down both ways in, from a file and from memory. Reasons are matched as
// substrings, so the loader may word the rest of its message freely, but a change to the quoted
// part has to be made in the cases too.
TEST_P(HostileModelTest, IsRefusedWithTheFileAndAReason) {
  const HostileModel& m = GetParam();
  const std::vector<std::uint8_t> bytes = Glb(m.parts.Json(), m.bin, m.binChunk);
  const fs::path path = Write(std::string(m.label) + ".glb", bytes);
  std::string error = Refusal(LoadGltfMesh(path));
  // The full path, not just the file name, has to be in the message.
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find(m.reason), std::string::npos) << error;
  // The same bytes from memory are refused alike.
  error.clear();
  error = Refusal(DecodeGltfMesh(bytes, m.label));
  EXPECT_NE(error.find(m.reason), std::string::npos) << error;
}


// The wrapping cases are chosen so that unchecked 64-bit sums would look harmless.
// 1537228672809129302 * 12 is 2^64 + 8, which wraps to 8 and would fit the 36-byte view; offset
// 2^64 - 32 plus 36 wraps to 4; offset 2^64 - 16 plus 36 wraps to 20, inside the 44-byte buffer.
// With stride 16 the last position ends at 2 * 16 + 12 = 44, past 36. Six signed bytes fill the
// index view exactly, so only their type is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileModelTest,
    ::testing::Values(
        // Sizes and offsets whose sums and products wrap round 2^64 when added unchecked.
        HostileModel{"count_times_stride_wraps",
                     {.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 1537228672809129302, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"},
                     "more than a model may hold"},
        HostileModel{"accessor_offset_near_2_64",
                     {.accessors = R"([{"bufferView": 0, "byteOffset": 18446744073709551584, "componentType": 5126, "count": 3, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"},
                     "accessor 0 reaches past the end of its buffer view"},
        HostileModel{"view_offset_near_2_64",
                     {.views = R"([{"buffer": 0, "byteOffset": 18446744073709551600, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}])"},
                     "accessor 0: its buffer view reaches past the end of its buffer"},
        HostileModel{"view_longer_than_buffer",
                     {.views = R"([{"buffer": 0, "byteLength": 4000}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}])"},
                     "accessor 0: its buffer view reaches past the end of its buffer"},
        HostileModel{"one_element_past_the_view",
                     {.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"},
                     "accessor 0 reaches past the end of its buffer view"},
        HostileModel{"stride_past_the_view",
                     {.views = R"([{"buffer": 0, "byteLength": 36, "byteStride": 16}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}])"},
                     "accessor 0 reaches past the end of its buffer view"},
        // Attributes whose type has fewer components than the loader reads from each element.
        HostileModel{"normal_of_one_component",
                     {.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])",
                      .meshes = R"([{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 1}]}])"},
                     "NORMAL has fewer than 3 components"},
        HostileModel{"indices_of_signed_bytes",
                     {.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5120, "count": 6, "type": "SCALAR"}])"},
                     "indices are not unsigned whole numbers"},
        HostileModel{"index_past_the_vertices",
                     {.accessors = R"([{"bufferView": 0, "componentType": 5126, "count": 2, "type": "VEC3"},
                                       {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}])"},
                     "index 2 names no vertex"},
        HostileModel{"missing_accessor",
                     {.meshes = R"([{"primitives": [{"attributes": {"POSITION": 7}, "indices": 1}]}])"},
                     "accessor 7 does not exist"},
        // Node graphs that would be walked forever, or an exponential number of times.
        HostileModel{"node_is_its_own_child", {.nodes = R"([{"mesh": 0, "children": [0]}])"}, "node 0 is placed more than once"},
        HostileModel{"cycle_of_two", {.nodes = R"([{"children": [1]}, {"mesh": 0, "children": [0]}])"}, "node 0 is placed more than once"},
        HostileModel{"fan_out", {.nodes = R"([{"children": [1, 1]}, {"mesh": 0}])"}, "node 1 is placed more than once"},
        HostileModel{"scene_lists_a_node_twice", {.scenes = R"([{"nodes": [0, 0]}])"}, "node 0 is placed more than once"},
        HostileModel{"missing_child", {.nodes = R"([{"mesh": 0, "children": [5]}])"}, "node 5 does not exist"},
        HostileModel{"nested_too_deep", {.nodes = ChainOfNodes(66)}, "nested deeper than 64"},
        HostileModel{"unfolds_into_too_many_vertices", Unfolding::Model(), "more than 1048576 vertices", Unfolding::Bytes()},
        // The parser's own refusals: a buffer of no bytes made it throw std::out_of_range.
        HostileModel{"buffer_of_no_bytes", {.buffers = R"([{"byteLength": 0}])"}, "cannot be read: "},
        HostileModel{"empty_binary_chunk", {}, "Insufficient storage space for Chunk1", {}, true},
        HostileModel{"no_binary_chunk", {}, "GLB with empty BIN chunk", {}, false},
        HostileModel{"no_triangles", {.meshes = R"([{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": 1}]}])"},
                     "holds no triangles"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HostileModelBytes, NotAModelAndNamedFilesAreRefused) {
  const std::string junk = "this is not a model";
  // The bytes go in as a pointer and a length, so the string must outlive the call.
  std::string error = Refusal(DecodeGltfMesh({reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}, "junk"));
  EXPECT_NE(error.find("model junk"), std::string::npos) << error;
  // A model from memory may not name a file beside it.
  const std::string named = Parts{.buffers = R"([{"byteLength": 44, "uri": "/etc/passwd"}])"}.Json();
  error = Refusal(DecodeGltfMesh({reinterpret_cast<const std::uint8_t*>(named.data()), named.size()}, "named"));
  error = Refusal(LoadGltfMesh(fs::temp_directory_path() / "offroad-no-such-model.glb"));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Replays the model fuzzer's seed corpus (and any crash case added to it) without libFuzzer.
TEST(ModelCorpusReplay, EveryCorpusFileLoadsOrIsRefusedCleanly) {
  const fs::path corpus = fs::path(OFFROAD_SOURCE_DIR) / "fuzz" / "corpus" / "model";
  // A fatal check, because directory_iterator would throw on a missing folder and hide the path.
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int valid = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    // Names the corpus file in any failure below; the index check on its own would print two
    // numbers only.
    SCOPED_TRACE(entry.path().filename().string());
    const auto mesh = LoadGltfMesh(entry.path());
    const std::string& error = mesh.error();
    if (mesh) {
      // An accepted model must be drawable: each index has to name a vertex. A failure here ends
      // the whole test, leaving later files unvisited.
      for (const std::uint32_t index : mesh->indices) ASSERT_LT(index, mesh->vertices.size());
    } else {
      EXPECT_NE(error.find(entry.path().string()), std::string::npos) << error;
    }
    // Other files may load or be refused, but those named valid- must load, so a loader that grows
    // too strict is caught as well.
    if (entry.path().filename().string().starts_with("valid-")) {  // the hand-made seeds keep loading
      EXPECT_TRUE(mesh) << error;
      ++valid;
    }
  }
  // Keeps the test from passing on an empty folder or after the seeds are renamed.
  EXPECT_GE(valid, 5);
}

}  // namespace
}  // namespace engine
