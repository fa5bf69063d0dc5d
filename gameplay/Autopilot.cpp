#include "gameplay/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/GameManager.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/RouteLine.h"
#include "menu/RunState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicle.h"

namespace {

constexpr float kCruiseSpeed = 13;  // m/s on a straight
constexpr float kSlowestSpeed = 6;  // m/s in the tightest turn
constexpr float kArrivalSpeed = 8;  // m/s into the finish
constexpr float kArrivalDistance = 30;
constexpr float kFullLockDegrees = 25;  // the turn towards the target that asks for full steer
constexpr float kStuckSeconds = 2.5f;
constexpr float kBendLookAhead = 60;  // metres of route ahead whose bends set the speed
constexpr float kReverseSeconds = 1.5f;

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Where along segment a-b (0..1) the point nearest p lies, on the ground plane.
float Along(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p) {
  const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
  if (length2 <= 0) return 0;
  return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
}

engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }

// The unit vector on the ground plane to the right of travel from a to b.
engine::Vector3 RightOf(engine::Vector3 a, engine::Vector3 b) {
  const float length = Flat(a, b);
  if (length <= 0) return {};
  return {(b.z - a.z) / length, 0, -(b.x - a.x) / length};
}

// The sharpest bend in the `reach` metres of the route ahead of `along`: the largest heading
// change, in degrees, between the route's 20 m before and its 20 m after a point, read every
// 10 m. Measured by distance, so it does not hang on how closely the route's points are set.
float SharpestAhead(const RouteLine& line, float along, float reach) {
  constexpr float kChord = 20, kEvery = 10;
  float sharpest = 0;
  for (float d = kEvery; d <= reach; d += kEvery) {
    const float at = along + d;
    if (at >= line.length()) break;
    const engine::Vector3 a = line.PointAt(at - kChord), b = line.PointAt(at), c = line.PointAt(at + kChord);
    if (Flat(a, b) <= 0 || Flat(b, c) <= 0) continue;
    const float h1 = std::atan2(b.x - a.x, b.z - a.z), h2 = std::atan2(c.x - b.x, c.z - b.z);
    float turn = std::fabs(h2 - h1);
    if (turn > 3.14159265f) turn = 2 * 3.14159265f - turn;
    sharpest = std::max(sharpest, turn * 57.2957795f);
  }
  return sharpest;
}

}  // namespace

void Autopilot::Describe(engine::TypeBuilder<Autopilot>& t) { t.Field("lineOffset", &Autopilot::lineOffset); }

void Autopilot::Start() {
  const RunState& run = RunState::Current();
  level_ = run.level;
  vehicleNumber_ = run.vehicle;
  GameManager* controller = GameManager::instance.Get();
  engine::GameObject* vehicle = controller ? controller->selectedVehicle.Get() : nullptr;
  if (auto* v = vehicle ? vehicle->GetComponent<engine::Vehicle>() : nullptr) v->readPlayerInput = false;
}

void Autopilot::Update() {
  if (outcome_ || WatchTheEnds()) return;
  Drive();
}

void Autopilot::Finish(Outcome outcome, const std::string& what) {
  outcome_ = outcome;
  char text[160];
  std::snprintf(text, sizeof text, "autopilot: level %d, vehicle %d, %s at %.2f s of game time", level_,
                vehicleNumber_, what.c_str(), engine::Time::time());
  report_ = text;
}

// The level's ends are its panels: the controller shows one or the other.
bool Autopilot::WatchTheEnds() {
  GameManager* controller = GameManager::instance.Get();
  if (!controller) return false;
  if (controller->levelCompletePanel && controller->levelCompletePanel->activeInHierarchy()) {
    Finish(Outcome::Complete, "complete");
    return true;
  }
  if (controller->gameOverPanel && controller->gameOverPanel->activeInHierarchy()) {
    Finish(Outcome::GameOver, "game over");
    return true;
  }
  return false;
}

// Follows the route a few metres ahead of the vehicle, slowing for the turns ahead and for the
// finish; when it stalls against something it backs off and tries again.
void Autopilot::Drive() {
  GameManager* controller = GameManager::instance.Get();
  engine::GameObject* vehicleObject = controller ? controller->selectedVehicle.Get() : nullptr;
  auto* vehicle = vehicleObject ? vehicleObject->GetComponent<engine::Vehicle>() : nullptr;
  if (!vehicle || !vehicleObject->activeInHierarchy()) return;
  const size_t index = static_cast<size_t>(level_ - 1);
  engine::GameObject* root =
      level_ >= 1 && index < controller->Levels.size() ? controller->Levels[index].Get() : nullptr;
  const LevelRoute* route = root ? root->GetComponent<LevelRoute>() : nullptr;
  if (!route || route->waypoints.size() < 2) {
    Finish(Outcome::NoRoute, "no route to drive");
    return;
  }

  const engine::Transform& car = vehicleObject->transform();
  const engine::Vector3 at = car.position();
  const size_t last = route->waypoints.size() - 1;
  // Move on along the route, never back: the segment whose nearest point is closest.
  for (size_t s = segment_ + 1; s < last && s <= segment_ + 3; ++s) {
    const engine::Vector3 a = route->WorldWaypoint(s), b = route->WorldWaypoint(s + 1);
    const engine::Vector3 ca = route->WorldWaypoint(segment_), cb = route->WorldWaypoint(segment_ + 1);
    if (Flat(at, Lerp(a, b, Along(a, b, at))) < Flat(at, Lerp(ca, cb, Along(ca, cb, at)))) segment_ = s;
  }

  const float speed = vehicle->speed();
  float ahead = 6 + 0.6f * std::max(0.0f, speed);
  engine::Vector3 target = route->WorldWaypoint(last);
  {
    size_t s = segment_;
    engine::Vector3 from = Lerp(route->WorldWaypoint(s), route->WorldWaypoint(s + 1),
                                Along(route->WorldWaypoint(s), route->WorldWaypoint(s + 1), at));
    while (s < last) {
      const engine::Vector3 to = route->WorldWaypoint(s + 1);
      const float step = Flat(from, to);
      if (step >= ahead) {
        target = Lerp(from, to, ahead / step) + RightOf(from, to) * lineOffset;
        break;
      }
      ahead -= step;
      from = to;
      ++s;
    }
  }

  if (measured_ != route) {
    std::vector<engine::Vector3> points;
    for (size_t i = 0; i < route->waypoints.size(); ++i) points.push_back(route->WorldWaypoint(i));
    line_ = RouteLine(std::move(points));
    measured_ = route;
    along_ = line_.Nearest(at, 0, 50);
  }
  along_ = line_.Nearest(at, along_ - 10, along_ + 40);  // on along the route, never to a later pass
  const float sharpest = SharpestAhead(line_, along_, kBendLookAhead);
  float wanted = std::clamp(kCruiseSpeed - 0.15f * sharpest, kSlowestSpeed, kCruiseSpeed);
  if (Flat(at, route->WorldWaypoint(last)) < kArrivalDistance) wanted = std::min(wanted, kArrivalSpeed);

  const engine::Vector3 local = car.InverseTransformPoint(target);
  const float turn = std::atan2(local.x, local.z) * 57.2957795f;
  engine::DriveCommand command;
  command.steer = std::clamp(turn / kFullLockDegrees, -1.0f, 1.0f);

  const float dt = engine::Time::deltaTime();
  if (reverseFor_ > 0) {
    reverseFor_ -= dt;
    command.brake = 1;  // the brake pedal reverses a stopped vehicle
    command.steer = -command.steer;
  } else {
    command.throttle = std::clamp((wanted - speed) * 0.4f, 0.0f, 1.0f);
    command.brake = speed > wanted + 2 ? std::clamp((speed - wanted) * 0.2f, 0.0f, 0.6f) : 0;
    slowFor_ = std::fabs(speed) < 0.5f ? slowFor_ + dt : 0;
    if (slowFor_ > kStuckSeconds) {
      slowFor_ = 0;
      reverseFor_ = kReverseSeconds;
    }
  }
  vehicle->SetCommand(command);
}
