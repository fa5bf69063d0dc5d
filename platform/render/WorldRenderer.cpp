#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneFailure.h"
#include "platform/image/SpriteFactory.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/GroundDetail.h"
#include "platform/render/Light.h"
#include "platform/render/MergedMesh.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Terrain.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/UiBatch.h"
#include "platform/render/WorldScan.h"
#include "platform/render/WorldShaders.h"

namespace engine {

// Static meshes of one material in one area of the world, merged in world space.
struct WorldRenderer::Batch {
  std::unique_ptr<GpuMesh> mesh;
  GLuint texture = 0;
  bool unlit = false;
  float detail = 0;
  glm::vec3 centre{0};
  float radius = 0;
  float reach = 1e9f;  // metres from the camera it is drawn within
  long triangles = 0;
  // The same props with their far meshes (rocks of fewer faces), drawn where the largest of them
  // is small on screen; null where no prop has a far mesh of its own.
  std::unique_ptr<GpuMesh> farMesh;
  long farTriangles = 0;
  float propRadius = 0;
  // Where its far form (the far meshes, else the mesh) lies in the far pool of its material.
  int pool = -1;
  MergedMesh::Range poolRange;
};

// The far forms of every batch of one material, drawn together: far off, a level's many cells of
// props are one draw call, not one a cell.
struct WorldRenderer::FarPool {
  GLuint texture = 0;
  bool unlit = false;
  std::unique_ptr<MergedMesh> mesh;
};

namespace {

constexpr float kBatchCell = 64;   // metres: static props are merged per cell, so cells still cull
constexpr int kDetailSize = 128;   // pixels a side of the ground grain tile
constexpr float kGrainReach = 90;  // metres: the grain has faded out by here (see the shaders)
constexpr GLint kDetailUnit = 1;   // texture unit of the ground detail (unit 0: the mesh's own)
// Terrain detail: every sample within the near ring, which reaches kLodRatio samples out (at least
// kNearRing metres); each ring beyond it twice as far out at half the samples, so that a cell
// covers about the same part of the screen in every ring.
constexpr float kLodRatio = 32;
constexpr float kNearRing = 45;
// Within kFullDetail metres every sample is drawn, so the ground round the vehicle never
// changes under it; beyond, a coarser level is taken wherever its surface strays from the full
// one by at most kMaxErrorPixels of the world's target.
constexpr float kFullDetail = 20;
constexpr float kMaxErrorPixels = 1;

// A batch of props is drawn with their far meshes where its largest prop's radius is under this
// many pixels of the world's target.
constexpr float kFarMeshPixels = 14;

// Static props are drawn as far as their size shows: pebbles and posts to 120 m, stones and
// shrubs to 300 m, anything larger as far as the fog lets it (the reach is in metres).
int PropSizeClass(float radius) { return radius < 0.6f ? 0 : (radius < 2.5f ? 1 : 2); }
float PropReach(int sizeClass) { return sizeClass == 0 ? 120.0f : (sizeClass == 1 ? 300.0f : 1e9f); }

glm::vec3 V(Vector3 v) { return {v.x, v.y, v.z}; }
glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Scale applies first, then rotation, then translation. glm::quat's constructor takes w first.
glm::mat4 WorldMatrix(const Transform& t) {
  const Quaternion q = t.rotation();
  glm::mat4 m = glm::translate(glm::mat4(1), V(t.position()));
  m *= glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(m, V(t.lossyScale()));
}

// The largest axis keeps a scaled bounding sphere around its mesh; the absolute value keeps the
// radius positive for mirrored objects.
float MaxScale(const Transform& t) {
  const Vector3 s = t.lossyScale();
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

struct Uniforms {
  GLint model, normalMatrix, viewProjection, baseColour, useVertexColour, unlit, image, toSun, sunColour,
      skyAmbient, groundAmbient, cameraPosition, fogColour, fogRange, detail, detailMap;
};
// The lit programs: plain, with the ground grain, each with and without a texture.
int LitIndex(bool grain, bool textured) { return (grain ? 2 : 0) + (textured ? 1 : 0); }
Uniforms gLit[4];               // of each lit program, by LitIndex
const Uniforms* gU = &gLit[0];  // the current one's

Uniforms Locate(GLuint program) {
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  return {at("model"),        at("normalMatrix"),   at("viewProjection"), at("baseColour"),
          at("useVertexColour"), at("unlit"),       at("image"),          at("toSun"),
          at("sunColour"),    at("skyAmbient"),     at("groundAmbient"),  at("cameraPosition"),
          at("fogColour"),    at("fogRange"),       at("detail"),         at("detailMap")};
}

void SetModel(const glm::mat4& model) {
  glUniformMatrix4fv(gU->model, 1, GL_FALSE, glm::value_ptr(model));
  // The inverse transpose keeps normals perpendicular to their surface under uneven scale, where
  // the model matrix itself would tilt them.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix3fv(gU->normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
}

void SetMaterial(Color colour, GLuint texture, bool vertexColours, bool unlit, float detail = 0) {
  glUniform4f(gU->baseColour, colour.r, colour.g, colour.b, colour.a);
  if (gU->detail >= 0) glUniform1f(gU->detail, std::clamp(detail, 0.0f, 1.0f));
  glUniform1i(gU->useVertexColour, vertexColours);
  glUniform1i(gU->unlit, unlit);
  if (texture) glBindTexture(GL_TEXTURE_2D, texture);
}

FrameView MakeView(const Camera& camera, const WorldScan& scan, int width, int height) {
  FrameView v;
  const Transform& t = camera.transform();
  // The camera looks along its +z with +y up and +x to the right; GL's eye space looks
  // along -z, so the view flips z (and with it the winding of front faces).
  const glm::mat4 view =
      glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
      glm::inverse(glm::translate(glm::mat4(1), V(t.position())) *
                   glm::mat4_cast(glm::quat(t.rotation().w, t.rotation().x, t.rotation().y, t.rotation().z)));
  const float nearClip = std::max(0.01f, camera.nearClip);
  const float farClip = std::max(nearClip * 2, camera.farClip);
  const glm::mat4 projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)),
                                                float(width) / float(height), nearClip, farClip);
  v.viewProjection = projection * view;
  // The world's own target is smaller than the screen at a render scale under 1.
  const float targetHeight = float(height) * WorldRenderScale();
  v.pixelsPerRadian = targetHeight / (2 * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) / 2));
  v.eye = V(t.position());
  const glm::mat4 m = glm::transpose(v.viewProjection);
  v.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (glm::vec4& p : v.planes) p /= glm::length(glm::vec3(p));

  v.skyTop = Rgb(camera.skyTopColor);
  v.skyHorizon = Rgb(camera.clearMode == CameraClear::Sky ? camera.skyHorizonColor : camera.backgroundColor);
  if (const Light* sun = scan.lights.empty() ? nullptr : scan.lights.front()) {
    v.toSun = -V(sun->Direction());
    v.sunColour = Rgb(sun->color) * sun->intensity;
    const glm::vec3 ambient = Rgb(sun->ambientColor) * sun->ambientIntensity;
    v.skyAmbient = ambient;
    v.groundAmbient = ambient * glm::vec3(0.75f, 0.7f, 0.62f);
    v.sunShadows = sun->shadows;
  } else {
    v.toSun = glm::normalize(glm::vec3(0.4f, 0.8f, 0.3f));
    v.sunColour = glm::vec3(0.9f);
    v.skyAmbient = glm::vec3(0.35f);
    v.groundAmbient = glm::vec3(0.25f);
  }
  if (const Fog* fog = scan.fogs.empty() ? nullptr : scan.fogs.front()) {
    v.fogColour = fog->matchSky ? v.skyHorizon : Rgb(fog->color);
    v.fogRange = {fog->start, std::max(fog->end, fog->start + 0.01f)};
  }
  return v;
}

// Generation in the high 32 bits, index in the low: generation 3, index 5 gives
// 0x0000000300000005. A slot reused under a new generation therefore gets a different key and does
// not match what was cached for the old one.
std::uint64_t Key(SlotHandle h) { return (std::uint64_t(h.generation) << 32) | h.index; }

}  // namespace

WorldRenderer::WorldRenderer(TextureCache& textures) : textures_(textures) {}

WorldRenderer::~WorldRenderer() {
  for (GLuint p : litPrograms_)
    if (p) glDeleteProgram(p);
  for (GLuint p : {skyProgram_})
    if (p) glDeleteProgram(p);
  if (detailTexture_) glDeleteTextures(1, &detailTexture_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

Status WorldRenderer::Init() {
  using namespace world_shaders;
  const auto build = [](GLuint& into, const std::string& vertex, const std::string& fragment) -> Status {
    Result<GLuint> program = BuildGlProgram(vertex.c_str(), fragment.c_str());
    if (!program) return Fail(program.error());
    into = *program;
    return {};
  };
  for (bool grain : {false, true})
    for (bool textured : {false, true}) {
      const int i = LitIndex(grain, textured);
      const Status built = build(litPrograms_[i], WithDefines(kLitVertex, grain, textured),
                                 WithDefines(kLitFragment, grain, textured));
      if (!built) return built;
      gLit[i] = Locate(litPrograms_[i]);
    }
  if (Status built = build(skyProgram_, kSkyVertex, kSkyFragment); !built) return built;
  const std::vector<std::uint8_t> detail = MakeGroundDetailPixels(kDetailSize);
  detailTexture_ = UploadTexture(detail.data(), kDetailSize, kDetailSize, kDetailSize, true).id;
  // Close up (magnified) the grain is filtered; further off one texel of one mip level a
  // lookup: llvmpipe pays for every texel read, and grit at a distance needs no better.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glGenVertexArrays(1, &skyVao_);
  return shadows_.Init();
}

bool WorldRenderer::Draw(int width, int height) {
  stats_ = {};
  const WorldScan scan = WorldScan::Collect();
  const Camera* camera = scan.mainCamera();
  if (!camera || width <= 0 || height <= 0) return false;
  const FrameView view = MakeView(*camera, scan, width, height);
  clearToSky_ = camera->clearMode == CameraClear::Sky;

  glClearColor(view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (int i = 0; i < 4; ++i) {
    const Uniforms* u = &gLit[i];
    glUseProgram(litPrograms_[i]);
    glUniformMatrix4fv(u->viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(u->toSun, 1, glm::value_ptr(view.toSun));
    glUniform3fv(u->sunColour, 1, glm::value_ptr(view.sunColour));
    glUniform3fv(u->skyAmbient, 1, glm::value_ptr(view.skyAmbient));
    glUniform3fv(u->groundAmbient, 1, glm::value_ptr(view.groundAmbient));
    glUniform3fv(u->cameraPosition, 1, glm::value_ptr(view.eye));
    glUniform3fv(u->fogColour, 1, glm::value_ptr(view.fogColour));
    glUniform2fv(u->fogRange, 1, glm::value_ptr(view.fogRange));
    if (u->image >= 0) glUniform1i(u->image, 0);
    if (u->detailMap >= 0) glUniform1i(u->detailMap, kDetailUnit);
  }
  currentLit_ = 0;
  UseLit(false);
  glActiveTexture(GL_TEXTURE0 + kDetailUnit);
  glBindTexture(GL_TEXTURE_2D, detailTexture_);
  glActiveTexture(GL_TEXTURE0);

  DrawMeshes(scan, view);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  return true;
}

bool WorldRenderer::UseLit(bool grain, bool textured) {
  const int i = LitIndex(grain, textured);
  const GLuint wanted = litPrograms_[i];
  gU = &gLit[i];
  if (currentLit_ == wanted) return false;
  glUseProgram(wanted);
  currentLit_ = wanted;
  return true;
}

void WorldRenderer::DrawSky(const FrameView& view) {
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  // The view rays through the triangle's corners, (-1, -1), (3, -1) and (-1, 3) in clip space.
  const glm::mat4 inverse = glm::inverse(view.viewProjection);
  glm::vec3 rays[3];
  const glm::vec2 corners[3] = {{-1, -1}, {3, -1}, {-1, 3}};
  for (int i = 0; i < 3; ++i) {
    const glm::vec4 a = inverse * glm::vec4(corners[i], -1, 1), b = inverse * glm::vec4(corners[i], 1, 1);
    rays[i] = glm::vec3(b) / b.w - glm::vec3(a) / a.w;
  }
  glUniform3fv(glGetUniformLocation(skyProgram_, "rays"), 3, glm::value_ptr(rays[0]));
  glUniform3fv(glGetUniformLocation(skyProgram_, "top"), 1, glm::value_ptr(view.skyTop));
  glUniform3fv(glGetUniformLocation(skyProgram_, "horizon"), 1, glm::value_ptr(view.skyHorizon));
  glUniform3fv(glGetUniformLocation(skyProgram_, "toSun"), 1, glm::value_ptr(view.toSun));
  glUniform3fv(glGetUniformLocation(skyProgram_, "sunColour"), 1, glm::value_ptr(view.sunColour));
  glUniform3fv(glGetUniformLocation(skyProgram_, "fogColour"), 1, glm::value_ptr(view.fogColour));
  glUniform1f(glGetUniformLocation(skyProgram_, "fogHorizon"), view.fogRange.y < 1e9f ? 1.0f : 0.0f);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  currentLit_ = 0;
  UseLit(false);
}

// Builds the mesh on first use and again when the terrain's revision moves on. Null when the
// heightmap does not load. The mesh belongs to terrains_, so the pointer lasts until a rebuild or
// the sweep at the end of DrawTerrains.
TerrainMesh* WorldRenderer::TerrainFor(Terrain& terrain) {
  const Heightmap* map = terrain.Load();
  if (!map) return nullptr;
  auto& slot = terrains_[Key(terrain.handle())];
  if (!slot || slot->revision() != terrain.revision()) slot = std::make_unique<TerrainMesh>(terrain, *map);
  return slot.get();
}

namespace {
// The chunk's level of detail at `distance` (metres, scaled by `scale` from the mesh's own units):
// every sample close by; beyond, the ring the distance falls in, or a coarser level still where
// that one strays by under kMaxErrorPixels on screen (flat and gently rolling ground).
int TerrainLevelAt(const TerrainMesh::Chunk& chunk, float distance, float spacing, float scale,
                   float pixelsPerRadian) {
  if (distance < kFullDetail) return 0;
  const float nearRing = std::max(spacing * kLodRatio, kNearRing);
  int level = distance < nearRing
                  ? 0
                  : std::min(TerrainMesh::kLevels - 1, 1 + int(std::floor(std::log2(distance / nearRing))));
  while (level + 1 < TerrainMesh::kLevels &&
         chunk.error[level + 1] * scale * pixelsPerRadian <= kMaxErrorPixels * distance)
    ++level;
  return level;
}
}  // namespace

void WorldRenderer::DrawTerrains(const WorldScan& scan, const FrameView& view) {
  // The ground's back faces (the far sides of hills) are culled before they are rasterised; its
  // skirts are wound both ways. Front faces turn clockwise on screen: the view flips z.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (Terrain* terrain : scan.terrains) {
    TerrainMesh* mesh = TerrainFor(*terrain);
    if (!mesh) continue;
    const glm::mat4 model = WorldMatrix(terrain->transform());
    const float scale = MaxScale(terrain->transform());
    const auto& chunks = mesh->chunks();
    // Each chunk's level of detail this frame, -1 where it is not drawn.
    std::vector<int> levels(chunks.size(), -1);
    std::vector<float> distances(chunks.size(), 0);
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      const TerrainMesh::Chunk& chunk = chunks[i];
      // World bounds of the chunk's local box (its eight corners through the transform).
      glm::vec3 lo(1e30f), hi(-1e30f);
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner(k & 1 ? chunk.max.x : chunk.min.x, k & 2 ? chunk.max.y : chunk.min.y,
                               k & 4 ? chunk.max.z : chunk.min.z);
        const glm::vec3 w = glm::vec3(model * glm::vec4(corner, 1));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
      }
      const float distance = glm::length(glm::clamp(view.eye, lo, hi) - view.eye);
      // Past the fog's end the ground is all fog, the colour the sky has there too.
      if (distance > view.fogRange.y || !view.BoxVisible(lo, hi)) {
        ++stats_.chunksCulled;
        continue;
      }
      distances[i] = distance;
      levels[i] = TerrainLevelAt(chunk, distance, mesh->spacing() * scale, scale, view.pixelsPerRadian);
    }
    // Skirts only where a drawn neighbour has another level: there the edges' vertices differ.
    std::vector<TerrainMesh::Pick> grain, plain;
    const int offsets[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};  // by TerrainMesh::Edge
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      if (levels[i] < 0) continue;
      unsigned skirts = 0;
      for (int e = 0; e < 4; ++e) {
        const TerrainMesh::Chunk* n = mesh->At(chunks[i].column + offsets[e][0], chunks[i].row + offsets[e][1]);
        if (!n) continue;
        const int other = levels[std::size_t(n - chunks.data())];
        if (other >= 0 && other != levels[i]) skirts |= 1u << e;
      }
      const bool grit = terrain->detail > 0 && distances[i] < kGrainReach;
      (grit ? grain : plain).push_back({int(i), levels[i], skirts});
      ++stats_.chunksDrawn;
    }
    // Near to far, so that depth testing spares the pixels that nearer ground hides.
    const auto nearer = [&](const TerrainMesh::Pick& a, const TerrainMesh::Pick& b) {
      return distances[std::size_t(a.chunk)] < distances[std::size_t(b.chunk)];
    };
    std::sort(grain.begin(), grain.end(), nearer);
    std::sort(plain.begin(), plain.end(), nearer);
    int slot = 0;
    for (const auto* group : {&grain, &plain}) {
      const int s = slot++;
      if (group->empty()) continue;
      UseLit(group == &grain);
      SetModel(model);
      SetMaterial(Color::White(), 0, true, false, terrain->detail);
      const long triangles = mesh->Draw(s, *group);
      ++stats_.drawCalls;
      stats_.triangles += triangles;
      stats_.terrainTriangles += triangles;
    }
  }
  // Drop the meshes of terrains that are gone or inactive.
  for (auto it = terrains_.begin(); it != terrains_.end();) {
    const bool live = std::any_of(scan.terrains.begin(), scan.terrains.end(),
                                  [&](Terrain* t) { return Key(t->handle()) == it->first; });
    it = live ? std::next(it) : terrains_.erase(it);
  }
}

// Finds the GPU copy by the mesh's address. An address can be reused after a mesh is freed, so the
// weak pointer must still lead to this same mesh; otherwise the entry is replaced and its old
// buffers go with it. Null for a missing mesh or one without indices.
GpuMesh* WorldRenderer::MeshFor(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh || mesh->indices.empty()) return nullptr;
  auto it = meshes_.find(mesh.get());
  if (it != meshes_.end() && it->second.first.lock() == mesh) return it->second.second.get();
  auto gpu = std::make_unique<GpuMesh>(*mesh);
  GpuMesh* raw = gpu.get();
  meshes_[mesh.get()] = {mesh, std::move(gpu)};
  return raw;
}

GLuint WorldRenderer::TextureFor(MeshRenderer& renderer) {
  if (renderer.texture.empty()) return 0;
  auto it = loadedTextures_.find(renderer.texture.path);
  if (it == loadedTextures_.end()) {
    Result<SpritePtr> sprite = LoadSpriteFile(renderer.texture.Resolve());
    if (!sprite)
      ReportSceneFailure("MeshRenderer on " + renderer.gameObject().Path() + ": texture: " + sprite.error());
    it = loadedTextures_.emplace(renderer.texture.path, sprite ? (*sprite)->texture : nullptr).first;
  }
  return it->second ? textures_.Get(it->second, true).id : 0;
}

void WorldRenderer::RebuildStaticBatches(const std::vector<MeshRenderer*>& statics) {
  batches_.clear();
  pools_.clear();
  struct Group {
    MeshData data, farData;  // every prop's mesh, and the same with each one's far mesh
    GLuint texture;
    bool unlit;
    float detail;
    float reach;
    bool coarser = false;  // a far mesh has fewer faces than its mesh
    float propRadius = 0;
  };
  // By cell, size class, texture, lighting and grain. A mesh that spans cells (a road) is cut
  // along them by its triangles' centres, so that what is out of view or past the fog is not drawn.
  std::map<std::tuple<int, int, int, GLuint, bool, float>, Group> groups;
  std::vector<MeshVertex> world;
  for (MeshRenderer* r : statics) {
    const GLuint texture = TextureFor(*r);
    const float radius = r->boundingRadius() * MaxScale(r->transform());
    const int sizeClass = PropSizeClass(radius);
    const glm::mat4 model = WorldMatrix(r->transform());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A prop of one piece goes whole into the cell of its origin; a larger mesh triangle by triangle.
    const bool whole = radius < kBatchCell / 2;
    const Vector3 origin = r->transform().position();
    const bool coarser = r->farMesh() && r->farMesh() != r->mesh();
    for (const bool far : {false, true}) {
      const MeshData& mesh = far && coarser ? *r->farMesh() : *r->mesh();
      world.clear();
      for (MeshVertex v : mesh.vertices) {
        const glm::vec3 wp = glm::vec3(model * glm::vec4(V(v.position), 1));
        const glm::vec3 wn = glm::normalize(normalMatrix * V(v.normal));
        v.position = {wp.x, wp.y, wp.z};
        v.normal = {wn.x, wn.y, wn.z};
        const float k = r->vertexColors ? 1.0f / 255 : 0;
        const Color c = r->color;
        v.r = ToByte(c.r * (r->vertexColors ? v.r * k : 1));
        v.g = ToByte(c.g * (r->vertexColors ? v.g * k : 1));
        v.b = ToByte(c.b * (r->vertexColors ? v.b * k : 1));
        v.a = 255;
        world.push_back(v);
      }
      // Where each of the mesh's vertices went in each group it reaches (~0u: not yet).
      std::map<Group*, std::vector<std::uint32_t>> placed;
      for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t corners[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        Vector3 at = origin;
        if (!whole)
          at = (world[corners[0]].position + world[corners[1]].position + world[corners[2]].position) * (1.0f / 3);
        const auto key = std::make_tuple(int(std::floor(at.x / kBatchCell)), int(std::floor(at.z / kBatchCell)),
                                         sizeClass, texture, r->unlit, r->detail);
        Group& g =
            groups.try_emplace(key, Group{{}, {}, texture, r->unlit, r->detail, PropReach(sizeClass)}).first->second;
        g.coarser = g.coarser || coarser;
        g.propRadius = std::max(g.propRadius, whole ? radius : 0.0f);
        MeshData& into = far ? g.farData : g.data;
        std::vector<std::uint32_t>& where = placed[&g];
        if (where.empty()) where.assign(world.size(), ~0u);
        for (std::uint32_t i : corners) {
          if (where[i] == ~0u) {
            where[i] = std::uint32_t(into.vertices.size());
            into.vertices.push_back(world[i]);
          }
          into.indices.push_back(where[i]);
        }
      }
    }
  }
  std::map<std::pair<GLuint, bool>, std::pair<int, MeshData>> pools;  // by texture and lighting
  for (auto& [key, g] : groups) {
    auto batch = std::make_unique<Batch>();
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : g.data.vertices) {
      lo = glm::min(lo, V(v.position));
      hi = glm::max(hi, V(v.position));
    }
    batch->centre = (lo + hi) * 0.5f;
    batch->radius = glm::length(hi - lo) * 0.5f;
    batch->texture = g.texture;
    batch->unlit = g.unlit;
    batch->detail = g.detail;
    batch->reach = g.reach;
    batch->triangles = long(g.data.indices.size() / 3);
    batch->mesh = std::make_unique<GpuMesh>(g.data);
    if (g.coarser && g.propRadius > 0) {
      batch->farTriangles = long(g.farData.indices.size() / 3);
      batch->farMesh = std::make_unique<GpuMesh>(g.farData);
      batch->propRadius = g.propRadius;
    }
    const MeshData& far = batch->farMesh ? g.farData : g.data;
    auto& [index, pool] = pools.try_emplace({g.texture, g.unlit}, int(pools.size()), MeshData{}).first->second;
    const auto base = std::uint32_t(pool.vertices.size());
    batch->pool = index;
    batch->poolRange = {std::uint32_t(pool.indices.size()), std::uint32_t(far.indices.size())};
    pool.vertices.insert(pool.vertices.end(), far.vertices.begin(), far.vertices.end());
    for (const std::uint32_t i : far.indices) pool.indices.push_back(base + i);
    batches_.push_back(std::move(batch));
  }
  pools_.resize(pools.size());
  for (auto& [material, entry] : pools) {
    auto pool = std::make_unique<FarPool>();
    pool->texture = material.first;
    pool->unlit = material.second;
    pool->mesh = std::make_unique<MergedMesh>(entry.second);
    pools_[std::size_t(entry.first)] = std::move(pool);
  }
}

void WorldRenderer::DrawMeshes(const WorldScan& scan, const FrameView& view) {
  struct Item {
    MeshRenderer* renderer;
    GpuMesh* mesh;
    GLuint texture;
    float distance;
  };
  std::vector<Item> opaque, transparent;
  std::vector<MeshRenderer*> statics;
  for (MeshRenderer* r : scan.meshes) {
    if (!r->mesh()) continue;
    if (r->isStatic && !r->transparent && r->color.a >= 1) {
      statics.push_back(r);
      continue;
    }
    const glm::vec3 centre = V(r->transform().position());
    const float radius = r->boundingRadius() * MaxScale(r->transform());
    if (glm::length(centre - view.eye) - radius > view.fogRange.y || !view.SphereVisible(centre, radius)) {
      ++stats_.objectsCulled;
      continue;
    }
    GpuMesh* mesh = MeshFor(r->mesh());
    if (!mesh) continue;
    Item item{r, mesh, TextureFor(*r), glm::length(centre - view.eye)};
    (r->transparent || r->color.a < 1 ? transparent : opaque).push_back(item);
  }

  std::vector<std::uint64_t> key;
  key.reserve(statics.size());
  for (MeshRenderer* r : statics) key.push_back(Key(r->handle()));
  if (key != staticKey_) {
    staticKey_ = std::move(key);
    RebuildStaticBatches(statics);
  }

  // Front faces turn clockwise on screen: the view flips z (see MakeView).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  UseLit(false);
  SetModel(glm::mat4(1));
  // Near to far, so that depth testing spares the pixels of what nearer props hide (a forest).
  std::vector<std::pair<float, const Batch*>> seen;
  for (const auto& batch : batches_) {
    const float distance = glm::length(batch->centre - view.eye) - batch->radius;
    if (distance > std::min(view.fogRange.y, batch->reach) || !view.SphereVisible(batch->centre, batch->radius)) {
      ++stats_.objectsCulled;
      continue;
    }
    seen.emplace_back(distance, batch.get());
  }
  std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::vector<MergedMesh::Range>> pooled(pools_.size());
  for (const auto& [distance, batch] : seen) {
    const bool far = batch->farMesh && batch->propRadius * view.pixelsPerRadian < kFarMeshPixels * distance;
    ++stats_.staticBatches;
    // Past the grain, a batch drawn in its far form joins its material's one draw (still near to far).
    if (distance >= kGrainReach && (far || !batch->farMesh) && batch->pool >= 0) {
      pooled[std::size_t(batch->pool)].push_back(batch->poolRange);
      continue;
    }
    if (UseLit(batch->detail > 0 && distance < kGrainReach, batch->texture != 0)) SetModel(glm::mat4(1));
    SetMaterial(Color::White(), batch->texture, true, batch->unlit, batch->detail);
    (far ? batch->farMesh : batch->mesh)->Draw();
    ++stats_.drawCalls;
    stats_.triangles += far ? batch->farTriangles : batch->triangles;
  }
  for (std::size_t i = 0; i < pools_.size(); ++i) {
    if (pooled[i].empty()) continue;
    if (UseLit(false, pools_[i]->texture != 0)) SetModel(glm::mat4(1));
    SetMaterial(Color::White(), pools_[i]->texture, true, pools_[i]->unlit);
    stats_.triangles += pools_[i]->mesh->Draw(pooled[i]);
    ++stats_.drawCalls;
  }

  // By material (texture, then lighting), near to far within one, so depth testing
  // rejects hidden pixels early.
  std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.renderer->unlit != b.renderer->unlit) return a.renderer->unlit < b.renderer->unlit;
    return a.distance < b.distance;
  });
  const auto draw = [this](const Item& item) {
    MeshRenderer& r = *item.renderer;
    UseLit(r.detail > 0 && item.distance - r.boundingRadius() * MaxScale(r.transform()) < kGrainReach,
           item.texture != 0);
    SetModel(WorldMatrix(r.transform()));
    SetMaterial(r.color, item.texture, r.vertexColors, r.unlit, r.detail);
    item.mesh->Draw();
    ++stats_.drawCalls;
    ++stats_.objectsDrawn;
    stats_.triangles += item.mesh->indexCount() / 3;
  };
  for (const Item& item : opaque) draw(item);

  // The ground after the props (they hide much of it), then the sky where nothing is.
  DrawTerrains(scan, view);
  if (clearToSky_) DrawSky(view);
  if (view.sunShadows && shadows_.Draw(scan, view)) {
    ++stats_.drawCalls;
    currentLit_ = 0;
    UseLit(false);
  }

  if (!transparent.empty()) {
    currentLit_ = 0;
    UseLit(false);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& item : transparent) draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  // Meshes whose data is gone give their buffers back.
  for (auto it = meshes_.begin(); it != meshes_.end();)
    it = it->second.first.expired() ? meshes_.erase(it) : std::next(it);
}

}  // namespace engine
