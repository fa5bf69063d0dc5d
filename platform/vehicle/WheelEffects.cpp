#include "platform/vehicle/WheelEffects.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/Vehicle.h"

namespace engine {
namespace {

struct Look {
  std::uint8_t r, g, b, a;
  float rate;      // particles a second a wheel, per m/s of speed
  float life;      // seconds
  float size;      // metres, at birth
  float grow;      // metres a second
  float gravity;   // m/s^2
  float kick;      // m/s up and back at birth
};
// Dust drifts and grows, mud flies and falls, spray bursts and falls. Thrown mud is wet, darker
// than the churned ground it comes from, so that it shows against a mud road.
constexpr Look kLooks[WheelEffects::kKinds] = {
    {214, 186, 140, 150, 0.9f, 1.4f, 0.3f, 0.45f, -0.4f, 1.2f},
    {34, 22, 12, 255, 1.4f, 0.9f, 0.17f, 0.04f, 9.0f, 4.0f},
    {230, 240, 248, 220, 2.4f, 0.7f, 0.24f, 0.35f, 7.0f, 3.0f},
};

// A track's colour and opacity: churned mud darkest, sand and snow pressed a shade darker than
// they lie.
struct TrackLook {
  std::uint8_t r, g, b, a;
};
TrackLook TrackLookOf(Surface s) {
  switch (s) {
    case Surface::Sand: return {150, 118, 78, 150};
    case Surface::Snow: return {150, 162, 180, 160};
    default: return {24, 17, 11, 180};
  }
}

float Random(unsigned& seed) {
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

// The particle kind a wheel on this ground throws, if any.
int KindFor(const GroundContact& g) {
  switch (g.surface) {
    case Surface::Sand:
    case Surface::Road:
    case Surface::Gravel:
    case Surface::Scree: return WheelEffects::Dust;
    case Surface::Mud: return WheelEffects::Mud;
    case Surface::Water:
    case Surface::Snow: return WheelEffects::Spray;
    default: return -1;
  }
}

bool LeavesTracks(Surface s) { return s == Surface::Mud || s == Surface::Sand || s == Surface::Snow; }

}  // namespace

void WheelEffects::Describe(TypeBuilder<WheelEffects>& t) {
  t.Field("maxParticles", &WheelEffects::maxParticles)
      .Field("emission", &WheelEffects::emission)
      .Field("maxTracks", &WheelEffects::maxTracks)
      .Field("trackSeconds", &WheelEffects::trackSeconds);
}

void WheelEffects::Start() {
  const char* names[] = {"WheelDust", "WheelMud", "WheelSpray", "WheelTracks"};
  for (int i = 0; i <= kKinds; ++i) {
    // Root objects at the origin: the meshes are built in world space.
    GameObject* layer = GameObject::Create(names[i]);
    auto* r = layer->AddComponent<MeshRenderer>();
    r->unlit = i != kKinds;
    r->transparent = true;
    r->castShadows = false;
    layers_[static_cast<std::size_t>(i)] = layer;
  }
  tracks_.assign(static_cast<std::size_t>(std::max(0, maxTracks)), {});
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
}

void WheelEffects::OnDisable() {
  particles_.clear();
  for (auto& t : tracks_) t.live = false;
  marking_ = {};
  Draw();
}

void WheelEffects::OnDestroy() {
  for (auto& layer : layers_)
    if (GameObject* o = layer.Get()) engine::Destroy(o);
}

int WheelEffects::LiveParticles(Kind kind) const {
  return static_cast<int>(std::count_if(particles_.begin(), particles_.end(), [&](const Particle& p) { return p.kind == kind; }));
}

int WheelEffects::Tracks() const {
  return static_cast<int>(std::count_if(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.live; }));
}

void WheelEffects::Update() {
  const float dt = Time::deltaTime();
  const Vehicle* v = GetComponent<Vehicle>();
  if (!v || dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kLooks[p.kind].gravity * dt;
    p.velocity = p.velocity * (1 - std::min(1.0f, 1.5f * dt));
    p.position = p.position + p.velocity * dt;
    p.size += kLooks[p.kind].grow * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  for (Track& t : tracks_)
    if (t.live && (t.age += dt) >= trackSeconds) t.live = false;
  for (int w = 0; w < 4; ++w) Emit(w, *v, dt);
  Draw();
}

void WheelEffects::Emit(int wheel, const Vehicle& v, float dt) {
  const float speed = std::fabs(v.speed());
  const GroundContact& ground = v.WheelGround(wheel);
  if (!v.WheelOnGround(wheel) || speed < 1.0f) {
    marking_[static_cast<std::size_t>(wheel)] = false;
    return;
  }
  const Vector3 contact = v.WheelContact(wheel);
  const Vector3 forward = transform().rotation() * Vector3{0, 0, 1};
  const Vector3 right = transform().rotation() * Vector3{1, 0, 0};
  // Particles: more with speed and with the wheel's slide, thrown up and back.
  const int kind = KindFor(ground);
  if (kind >= 0 && !tracks_.empty()) {
    const Look& look = kLooks[kind];
    float rate = emission * look.rate * (speed + 2 * v.WheelSlip(wheel));
    // A dry road dusts less than sand; gravel and scree in between.
    if (ground.surface == Surface::Road) rate *= 0.3f;
    if (ground.surface == Surface::Gravel || ground.surface == Surface::Scree) rate *= 0.6f;
    float& owed = owed_[static_cast<std::size_t>(wheel)];
    owed += rate * dt;
    while (owed >= 1 && static_cast<int>(particles_.size()) < maxParticles) {
      owed -= 1;
      Particle p;
      p.kind = static_cast<Kind>(kind);
      p.size = look.size * (0.7f + 0.6f * Random(seed_));
      // Born above the drawn road (which lies a little over the ground the wheel stands on) by most
      // of its size, so that the road does not cut the puff's lower half off square.
      p.position = contact + Vector3{(Random(seed_) - 0.5f) * 0.4f, 0.1f + 0.6f * p.size, (Random(seed_) - 0.5f) * 0.4f};
      const float back = look.kick * (0.5f + Random(seed_)) + speed * 0.15f;
      p.velocity = forward * (v.speed() * 0.5f - back) + right * ((Random(seed_) - 0.5f) * look.kick) +
                   Vector3{0, look.kick * (0.6f + Random(seed_)), 0};
      p.life = look.life * (0.7f + 0.6f * Random(seed_));
      particles_.push_back(p);
    }
    owed = std::min(owed, 1.0f);
  }
  // Tracks: a mark across the tyre every half metre it rolls on soft ground.
  const std::size_t w = static_cast<std::size_t>(wheel);
  if (!LeavesTracks(ground.surface) || tracks_.empty()) {
    marking_[w] = false;
    return;
  }
  if (!marking_[w]) {
    marking_[w] = true;
    lastMark_[w] = contact;
    return;
  }
  const Vector3 step = contact - lastMark_[w];
  if (step.Magnitude() < 0.5f) return;
  // Above the drawn road, which lies a little over the ground the wheels stand on.
  const Vector3 lift{0, 0.1f, 0};
  Track& t = tracks_[nextTrack_];
  nextTrack_ = (nextTrack_ + 1) % tracks_.size();
  // A quad from the last mark to here: its left and right edges at each end.
  t.left = lastMark_[w] + lift;
  t.right = contact + lift;
  t.age = 0;
  t.ground = ground.surface;
  t.live = true;
  lastMark_[w] = contact;
}

void WheelEffects::Draw() {
  Vector3 camRight{1, 0, 0}, camUp{0, 1, 0};
  if (Camera* cam = Camera::Main()) {
    camRight = cam->transform().rotation() * Vector3{1, 0, 0};
    camUp = cam->transform().rotation() * Vector3{0, 1, 0};
  }
  for (int k = 0; k < kKinds; ++k) {
    GameObject* layer = layers_[static_cast<std::size_t>(k)].Get();
    if (!layer) continue;
    auto mesh = std::make_shared<MeshData>();
    const Look& look = kLooks[k];
    for (const Particle& p : particles_) {
      if (p.kind != k) continue;
      const float fade = 1 - p.age / p.life;
      // A soft round puff: a fan whose rim fades to nothing, facing the camera.
      const auto centre = static_cast<std::uint32_t>(mesh->vertices.size());
      MeshVertex mid;
      mid.position = p.position;
      mid.r = look.r, mid.g = look.g, mid.b = look.b;
      mid.a = static_cast<std::uint8_t>(look.a * fade);
      mesh->vertices.push_back(mid);
      constexpr int kRim = 8;
      for (int i = 0; i < kRim; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kRim;
        MeshVertex rim = mid;
        rim.position = p.position + camRight * (std::cos(a) * p.size) + camUp * (std::sin(a) * p.size);
        rim.a = 0;
        mesh->vertices.push_back(rim);
      }
      for (std::uint32_t i = 0; i < kRim; ++i) {
        const std::uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % kRim;
        mesh->indices.insert(mesh->indices.end(), {centre, a, b, centre, b, a});  // both faces
      }
    }
    layer->GetComponent<MeshRenderer>()->SetMesh(std::move(mesh));
  }
  if (GameObject* layer = layers_[kKinds].Get()) {
    auto mesh = std::make_shared<MeshData>();
    for (const Track& t : tracks_) {
      if (!t.live) continue;
      Vector3 along = t.right - t.left;
      const Vector3 side = Vector3{along.z, 0, -along.x} * (0.16f / std::max(0.01f, along.Magnitude()));
      const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
      const float fade = 1 - t.age / trackSeconds;
      for (const Vector3& corner : {t.left - side, t.left + side, t.right + side, t.right - side}) {
        MeshVertex vx;
        vx.position = corner;
        const TrackLook look = TrackLookOf(t.ground);
        vx.r = look.r, vx.g = look.g, vx.b = look.b;
        vx.a = static_cast<std::uint8_t>(static_cast<float>(look.a) * fade);
        mesh->vertices.push_back(vx);
      }
      mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    layer->GetComponent<MeshRenderer>()->SetMesh(std::move(mesh));
  }
}

}  // namespace engine
