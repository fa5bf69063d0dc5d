#include "platform/render/BlobShadows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/image/Heightmap.h"
#include "platform/render/FrameView.h"
#include "platform/render/GlProgram.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Terrain.h"
#include "platform/render/WorldScan.h"
#include "platform/render/WorldShaders.h"

namespace engine {
namespace {

// A 32-bit value's bits kept in a float of a key. std::bit_cast would say it, but the browser
// build's library (emscripten's libc++) has none.
float BitsAsFloat(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

glm::vec3 V(Vector3 v) { return {v.x, v.y, v.z}; }

bool Casts(const MeshRenderer& r) { return r.mesh() && r.castShadows && !r.unlit && !r.transparent; }

// The object whose box a mesh's blob is cast from: the nearest one up the hierarchy with a rigid
// body (the parts of a body that moves as one), else the mesh's own.
const GameObject* GroupOf(const MeshRenderer& r) {
  for (const GameObject* o = &r.gameObject(); o; o = o->parent())
    if (std::any_of(o->components().begin(), o->components().end(),
                    [](const auto& c) { return c->type() && c->type()->name == "Rigidbody"; }))
      return o;
  return &r.gameObject();
}

void Grow(glm::vec3& lo, glm::vec3& hi, const MeshRenderer& r) {
  const glm::vec3 p = V(r.transform().position());
  const Vector3 s = r.transform().lossyScale();
  const float radius = r.boundingRadius() * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}) * 0.85f;
  lo = glm::min(lo, p - glm::vec3(radius));
  hi = glm::max(hi, p + glm::vec3(radius));
}

// The ground under a point: the first terrain that spans it, else none.
bool GroundAt(const std::vector<Terrain*>& terrains, glm::vec3 p, float& y, glm::vec3& normal) {
  for (Terrain* t : terrains) {
    const Heightmap* map = t->loaded();
    if (!map) continue;
    const Vector3 local = t->transform().InverseTransformPoint({p.x, p.y, p.z});
    if (local.x < 0 || local.z < 0 || local.x > map->extent().sizeX || local.z > map->extent().sizeZ) continue;
    const Vector3 ground = t->transform().TransformPoint({local.x, map->HeightAt(local.x, local.z), local.z});
    y = ground.y;
    normal = glm::normalize(V(t->transform().rotation() * map->NormalAt(local.x, local.z)));
    return true;
  }
  return false;
}

// The blob of a box (two triangles, six vertices of position and (x, y, strength) across the
// blob), with the sphere to cull it by; false where the box casts none (nothing under it, or it is
// too far above or below the ground).
bool LayBlob(glm::vec3 lo, glm::vec3 hi, glm::vec3 toSun, const std::vector<Terrain*>& terrains,
             std::array<float, 36>& out, glm::vec3& cullCentre, float& cullRadius) {
  const glm::vec3 p = (lo + hi) * 0.5f;
  const float radius = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
  const float halfHeight = (hi.y - lo.y) * 0.5f;
  if (radius <= 0) return false;
  cullCentre = p;
  cullRadius = radius * 2 + halfHeight;
  float groundY = 0;
  glm::vec3 normal(0, 1, 0);
  if (!GroundAt(terrains, p, groundY, normal)) return false;
  const float above = p.y - groundY;
  if (above < -halfHeight - 1 || above > halfHeight * 6 + 10) return false;
  // The blob reaches from under the object along the way the sun casts it, as far as the
  // object's height over the ground and the sun's elevation throw it.
  glm::vec3 away = -glm::vec3(toSun.x, 0, toSun.z);
  const float flat = glm::length(away);
  away = flat > 1e-4f ? away / flat : glm::vec3(1, 0, 0);
  const float throwLength =
      std::min((std::max(above, 0.0f) + halfHeight * 0.5f) * flat / std::max(toSun.y, 0.3f), radius * 3);
  glm::vec3 centre = glm::vec3(p.x, groundY, p.z) + away * (throwLength * 0.5f);
  float cy = groundY;
  glm::vec3 cn = normal;
  GroundAt(terrains, centre, cy, cn);
  centre.y = cy + 0.04f;
  const float strength = 0.6f * std::clamp(1.0f - std::max(above - halfHeight, 0.0f) / (halfHeight * 4 + 2), 0.0f, 1.0f);
  const float across = radius * 0.95f, along = across + throwLength * 0.5f;
  // Axes on the ground plane: along the throw and across it.
  const glm::vec3 side = glm::normalize(glm::cross(cn, away));
  const glm::vec3 forward = glm::cross(side, cn);
  const glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  float* v = out.data();
  for (const glm::vec2 c : corners) {
    const glm::vec3 w = centre + forward * (c.x * along) + side * (c.y * across);
    for (const float f : {w.x, w.y, w.z, c.x, c.y, strength}) *v++ = f;
  }
  return true;
}

bool Seen(const FrameView& view, glm::vec3 centre, float radius) {
  return glm::length(centre - view.eye) - radius <= view.fogRange.y && view.SphereVisible(centre, radius);
}

std::uint64_t Key(SlotHandle h) { return (std::uint64_t(h.generation) << 32) | h.index; }

}  // namespace

BlobShadows::~BlobShadows() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

Status BlobShadows::Init() {
  Result<GLuint> program = BuildGlProgram(world_shaders::kShadowVertex, world_shaders::kShadowFragment);
  if (!program) return Fail(program.error());
  program_ = *program;
  viewProjection_ = glGetUniformLocation(program_, "viewProjection");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return {};
}

void BlobShadows::CollectStatics(const std::vector<MeshRenderer*>& statics) {
  std::map<const GameObject*, Box> groups;
  for (const MeshRenderer* r : statics) {
    Box& box = groups[GroupOf(*r)];
    Grow(box.lo, box.hi, *r);
  }
  statics_.clear();
  for (const auto& [group, box] : groups) statics_.push_back({group, box});
}

int BlobShadows::Draw(const WorldScan& scan, const FrameView& view) {
  const glm::vec3 toSun = glm::normalize(view.toSun);
  std::map<const GameObject*, Box> moving;
  std::vector<MeshRenderer*> statics;
  std::vector<std::uint64_t> key;
  for (MeshRenderer* r : scan.meshes) {
    if (!Casts(*r)) continue;
    if (r->isStatic) {
      statics.push_back(r);
      key.push_back(Key(r->handle()));
      continue;
    }
    Box& box = moving[GroupOf(*r)];
    Grow(box.lo, box.hi, *r);
  }
  if (key != staticKey_) {
    staticKey_ = std::move(key);
    CollectStatics(statics);
    groundKey_.clear();
  }
  // The static blobs lie as the sun and the ground were when they were laid.
  std::vector<float> ground{toSun.x, toSun.y, toSun.z};
  for (const Terrain* t : scan.terrains) {
    const Vector3 at = t->transform().position();
    const Quaternion turn = t->transform().rotation();
    const std::uint64_t handle = Key(t->handle());
    ground.insert(ground.end(), {BitsAsFloat(std::uint32_t(handle)), BitsAsFloat(std::uint32_t(handle >> 32)),
                                 BitsAsFloat(t->revision()), t->loaded() ? 1.0f : 0.0f, at.x, at.y, at.z,
                                 turn.x, turn.y, turn.z, turn.w});
  }
  if (ground != groundKey_) {
    groundKey_ = std::move(ground);
    for (StaticCaster& s : statics_) {
      s.placed = LayBlob(s.box.lo, s.box.hi, toSun, scan.terrains, s.vertices, s.centre, s.cullRadius);
      ++staticPlacements_;
    }
  }

  vertices_.clear();
  for (const StaticCaster& s : statics_) {
    // A static mesh under a moving body's object joins that body's blob.
    if (auto it = moving.find(s.group); it != moving.end()) {
      it->second.lo = glm::min(it->second.lo, s.box.lo);
      it->second.hi = glm::max(it->second.hi, s.box.hi);
      continue;
    }
    if (s.placed && Seen(view, s.centre, s.cullRadius)) vertices_.insert(vertices_.end(), s.vertices.begin(), s.vertices.end());
  }
  for (const auto& [group, box] : moving) {
    std::array<float, 36> blob;
    glm::vec3 centre;
    float cullRadius = 0;
    if (LayBlob(box.lo, box.hi, toSun, scan.terrains, blob, centre, cullRadius) && Seen(view, centre, cullRadius))
      vertices_.insert(vertices_.end(), blob.begin(), blob.end());
  }
  if (vertices_.empty()) return 0;

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2, -2);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / 6));
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return 1;
}

}  // namespace engine
