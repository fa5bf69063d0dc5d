/*
 * Turns a triangle mesh into the text of a self-contained glTF file. MeshGltf packs positions,
 * normals, colours and indices one after another into a single byte buffer, noting where each
 * block starts, then describes those blocks in JSON and embeds the buffer as Base64 text. The
 * order of packing, the buffer views and the accessor numbers must agree, so a change to one means
 * changing the others.
 */
#include "tools/leveltool/GltfFile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace leveltool {
namespace {

// Takes three bytes at a time as 24 bits and writes them as four 6-bit characters. A short last
// group is filled with zero bits and padded with "=": the single byte 77 becomes "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups, so 4 bytes reserve 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i], b = i + 1 < bytes.size() ? bytes[i + 1] : 0,
                        c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t v = a << 16 | b << 8 | c;
    out += table[v >> 18 & 63];
    out += table[v >> 12 & 63];
    out += i + 1 < bytes.size() ? table[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? table[v & 63] : '=';
  }
  return out;
}

// Copies the value's bytes as they lie in memory. glTF buffers are little-endian, so this relies
// on a little-endian host.
template <class T>
void Append(std::vector<std::uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof(T));
}

}  // namespace

std::string MeshGltf(const std::string& name, const MeshArrays& mesh) {
  // glTF requires the bounds on the position accessor. i % 3 picks the axis, so element 4 is the
  // second vertex's y.
  float minP[3] = {1e9f, 1e9f, 1e9f}, maxP[3] = {-1e9f, -1e9f, -1e9f};
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    minP[i % 3] = std::min(minP[i % 3], mesh.positions[i]);
    maxP[i % 3] = std::max(maxP[i % 3], mesh.positions[i]);
  }
  std::vector<std::uint8_t> buffer;
  for (float v : mesh.positions) Append(buffer, v);
  const std::size_t normalsAt = buffer.size();
  for (float v : mesh.normals) Append(buffer, v);
  const std::size_t coloursAt = buffer.size();
  for (float v : mesh.colours) Append(buffer, v);
  const std::size_t indicesAt = buffer.size();
  // Short indices where they reach every vertex.
  const bool shortIndices = mesh.positions.size() / 3 < 65536;
  // Indices go last because they may be two bytes wide; the four-byte floats before them thus all
  // start at multiples of four. With 65535 vertices the highest index is 65534, which still fits;
  // one vertex more could need 65535, which glTF keeps out of short indices.
  for (std::uint32_t v : mesh.indices) {
    if (shortIndices)
      Append(buffer, static_cast<std::uint16_t>(v));
    else
      Append(buffer, v);
  }

  using nlohmann::json;
  // Shared by the position, normal and colour accessors, so normals and colours must hold an entry
  // for each vertex; nothing here checks that.
  const std::size_t vertexCount = mesh.positions.size() / 3;
  // json::array is spelled out because nlohmann reads a braced list of string-led pairs as an
  // object, while glTF wants lists even for a single node or mesh.
  json gltf = {
      {"asset", {{"version", "2.0"}, {"generator", "leveltool"}}},
      {"scene", 0},
      {"scenes", json::array({{{"nodes", json::array({0})}}})},
      {"nodes", json::array({{{"mesh", 0}, {"name", name}}})},
      {"meshes",
       json::array(
           {{{"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"COLOR_0", 2}}},
                                          {"indices", 3}}})}}})},
      {"buffers", json::array({{{"byteLength", buffer.size()},
                                {"uri", "data:application/octet-stream;base64," + Base64(buffer)}}})},
      {"bufferViews", json::array({
                          {{"buffer", 0}, {"byteOffset", 0}, {"byteLength", normalsAt}, {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", normalsAt},
                           {"byteLength", coloursAt - normalsAt},
                           {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", coloursAt},
                           {"byteLength", indicesAt - coloursAt},
                           {"target", 34962}},
                          {{"buffer", 0},
                           {"byteOffset", indicesAt},
                           {"byteLength", buffer.size() - indicesAt},
                           {"target", 34963}},
                      })},
      {"accessors",
       json::array({
           {{"bufferView", 0},
            {"componentType", 5126},
            {"count", vertexCount},
            {"type", "VEC3"},
            {"min", {minP[0], minP[1], minP[2]}},
            {"max", {maxP[0], maxP[1], maxP[2]}}},
           {{"bufferView", 1}, {"componentType", 5126}, {"count", vertexCount}, {"type", "VEC3"}},
           {{"bufferView", 2},
            {"componentType", 5126},
            {"count", vertexCount},
            {"type", mesh.colourComponents == 4 ? "VEC4" : "VEC3"}},
           {{"bufferView", 3},
            {"componentType", shortIndices ? 5123 : 5125},
            {"count", mesh.indices.size()},
            {"type", "SCALAR"}},
       })},
  };
  return gltf.dump();
}

}  // namespace leveltool
