#include "platform/vehicle/DrivingCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

constexpr float kRadToDeg = 57.2957795f;

Vector3 Normalized(Vector3 v) {
  float m = v.Magnitude();
  return m > 1e-6f ? v * (1 / m) : Vector3{0, 0, 1};
}

// The share of a gap closed in dt seconds. Two half steps close as much as one whole step, so the
// easing does not depend on frame rate; sharpness 5 over 0.02 s gives about 0.095.
float Approach(float sharpness, float dt) { return 1 - std::exp(-sharpness * dt); }

}  // namespace

void DrivingCamera::Describe(TypeBuilder<DrivingCamera>& t) {
  t.Field("target", &DrivingCamera::target)
      .Field("distance", &DrivingCamera::distance)
      .Field("height", &DrivingCamera::height)
      .Field("lookHeight", &DrivingCamera::lookHeight)
      .Field("followSharpness", &DrivingCamera::followSharpness)
      .Field("turnSharpness", &DrivingCamera::turnSharpness)
      .Field("maxExtraFieldOfView", &DrivingCamera::maxExtraFieldOfView)
      .Field("wideSpeed", &DrivingCamera::wideSpeed)
      .Field("clearance", &DrivingCamera::clearance)
      .Field("farDistance", &DrivingCamera::farDistance)
      .Field("farHeight", &DrivingCamera::farHeight)
      .Op("Snap", &DrivingCamera::Snap);
}

void DrivingCamera::Start() { Snap(); }

void DrivingCamera::Snap() {
  placed_ = false;
  Follow(0);
}

void DrivingCamera::Update() { Follow(Time::deltaTime()); }

void DrivingCamera::SetView(View view) {
  view_ = view;
  Snap();
}

// Just above the top of the chassis box, a quarter of its length ahead of its middle: the
// driver's view over the bonnet, whatever the vehicle's size.
// `at` brought in towards `look` until the line between them passes through none of the
// obstacles (widened by `clearance`), never nearer than half a metre. An obstacle round `look`
// itself is left out: the vehicle stands under that tree.
Vector3 DrivingCamera::ClearOfObstacles(Vector3 look, Vector3 at) const {
  const float dx = at.x - look.x, dz = at.z - look.z, length = std::sqrt(dx * dx + dz * dz);
  float reach = 1;  // of the way from look to at
  for (const Obstacle& o : obstacles_) {
    const float r = o.radius + clearance;
    const float ox = o.x - look.x, oz = o.z - look.z;
    if (ox * ox + oz * oz <= r * r) continue;
    // Where the line first comes within r of the axis, on the ground: t from a t^2 + b t + c = 0.
    const float a = dx * dx + dz * dz, b = -2 * (ox * dx + oz * dz), c = ox * ox + oz * oz - r * r;
    const float disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0) continue;
    const float root = std::sqrt(disc);
    const float enter = (-b - root) / (2 * a), leave = (-b + root) / (2 * a);
    if (enter >= reach || leave <= 0) continue;
    // Within the cylinder's height anywhere between entering and leaving it.
    const float yIn = look.y + (at.y - look.y) * std::max(enter, 0.0f);
    const float yOut = look.y + (at.y - look.y) * std::min(leave, 1.0f);
    if (std::max(yIn, yOut) < o.bottom - clearance || std::min(yIn, yOut) > o.top + clearance) continue;
    reach = std::max(enter, 0.0f);
  }
  if (reach >= 1) return at;
  const float full = std::sqrt(length * length + (at.y - look.y) * (at.y - look.y));
  const float kept = full > 0 ? std::max(reach, std::min(1.0f, 0.5f / full)) : 1;
  return look + (at - look) * kept;
}

void DrivingCamera::FollowOnBonnet(GameObject& car) {
  Vector3 local{0, 1.4f, 0.8f};
  if (const auto* box = car.GetComponent<BoxCollider>())
    local = {box->center.x, box->center.y + box->size.y / 2 + 0.35f, box->center.z + box->size.z * 0.2f};
  transform().SetPosition(car.transform().TransformPoint(local));
  Vector3 forward = car.transform().rotation() * Vector3{0, 0, 1};
  // Level with the vehicle's heading and pitch, not its roll, so the horizon holds.
  const float yaw = std::atan2(forward.x, forward.z) * kRadToDeg;
  const float pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * kRadToDeg;
  transform().SetRotation(Quaternion::Euler({pitch + 4, yaw, 0}));
  heading_ = Normalized({forward.x, 0, forward.z});
  placed_ = false;  // a chase view starts afresh from here
}

void DrivingCamera::Follow(float dt) {
  GameObject* car = target.Get();
  if (!car || !car->activeInHierarchy()) return;
  if (view_ == View::Bonnet) {
    FollowOnBonnet(*car);
    return;
  }
  const bool far = view_ == View::FarChase;
  const float back = far ? farDistance : distance, up = far ? farHeight : height;
  const Vector3 carPos = car->transform().position();
  Vector3 forward = car->transform().rotation() * Vector3{0, 0, 1};
  forward.y = 0;
  if (forward.Magnitude() > 0.1f)
    forward = Normalized(forward);
  else
    forward = heading_;
  // Reversing, the camera stays behind the way the vehicle faces; it only swings, never flips.
  heading_ = placed_ ? Normalized(heading_ + (forward - heading_) * Approach(turnSharpness, dt)) : forward;

  const float ease = Approach(followSharpness, dt);
  followedY_ = placed_ ? followedY_ + (carPos.y - followedY_) * ease : carPos.y;
  const Vector3 followed{carPos.x, followedY_, carPos.z};
  const Vector3 look = followed + Vector3{0, lookHeight, 0};
  Vector3 wanted = followed - heading_ * back + Vector3{0, up, 0};
  PhysicsWorld& world = PhysicsWorld::Current();
  // Stop short of anything between the vehicle and the camera's place.
  Vector3 toWanted = wanted - look;
  if (auto hit = world.Raycast(look, toWanted, toWanted.Magnitude() + clearance, 0xFFFFFFFFu, car))
    wanted = look + Normalized(toWanted) * std::max(0.5f, hit->distance - clearance);
  wanted = ClearOfObstacles(look, wanted);

  const Vector3 wantedOffset = wanted - followed;
  offset_ = placed_ ? offset_ + (wantedOffset - offset_) * ease : wantedOffset;
  Vector3 p = ClearOfObstacles(look, followed + offset_);
  // Never below the ground under it.
  if (auto ground = world.Raycast(p + Vector3{0, 200, 0}, {0, -1, 0}, 400, 0xFFFFFFFFu, car))
    p.y = std::max(p.y, ground->point.y + clearance);
  transform().SetPosition(p);
  placed_ = true;

  Vector3 view = Normalized(look - p);
  float yaw = std::atan2(view.x, view.z) * kRadToDeg;
  float pitch = -std::asin(std::clamp(view.y, -1.0f, 1.0f)) * kRadToDeg;
  transform().SetRotation(Quaternion::Euler({pitch, yaw, 0}));

  if (auto* camera = GetComponent<Camera>()) {
    if (baseFieldOfView_ < 0) baseFieldOfView_ = camera->fieldOfView;
    float speed = 0;
    if (auto* rb = car->GetComponent<Rigidbody>()) speed = rb->velocity().Magnitude() * 3.6f;
    camera->fieldOfView =
        baseFieldOfView_ + maxExtraFieldOfView * std::clamp(speed / std::max(1.0f, wideSpeed), 0.0f, 1.0f);
  }
}

}  // namespace engine
