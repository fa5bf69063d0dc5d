#include "gameplay/VehicleReset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/Vehicle.h"

namespace {

constexpr float kLyingUp = 0.35f;  // the chassis' up axis this far from the vertical or less: on its side
constexpr float kPedal = 0.1f;
constexpr float kReach = 2;  // metres ahead and behind the ground is read at, about a vehicle's wheelbase
constexpr float kSpan = 1;   // metres to each side
constexpr float kDegrees = 57.2957795f;

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

void VehicleReset::Describe(engine::TypeBuilder<VehicleReset>& t) {
  t.Field("stuckSeconds", &VehicleReset::stuckSeconds)
      .Field("stillMetres", &VehicleReset::stillMetres)
      .Field("clearOfGoal", &VehicleReset::clearOfGoal)
      .Field("lift", &VehicleReset::lift)
      .Op("PutBack", &VehicleReset::PutBack);
}

// The selected vehicle while the level is being played, else null.
engine::GameObject* VehicleReset::Vehicle() const {
  GameManager* controller = GameManager::instance.Get();
  if (!controller) return nullptr;
  engine::GameObject* vehicle = controller->selectedVehicle.Get();
  const engine::GameObject* hud = controller->gamePlayPanel.Get();
  if (!vehicle || !vehicle->activeInHierarchy() || (hud && !hud->activeInHierarchy())) return nullptr;
  return vehicle;
}

void VehicleReset::Update() {
  engine::GameObject* vehicle = Vehicle();
  if (!vehicle || !progress_.Update(*GameManager::instance.Get(), vehicle->transform().position())) {
    lyingFor_ = stillFor_ = 0;
    return;
  }
  auto* drive = vehicle->GetComponent<engine::Vehicle>();
  // The vehicle's own righting in place would come first; with a route to go back to, this waits.
  if (drive && tuned_ != vehicle) {
    drive->selfRightDelay = std::max(drive->selfRightDelay, stuckSeconds + 2);
    tuned_ = vehicle;
  }
  const engine::DriveCommand command = drive ? drive->command() : engine::DriveCommand{};
  const bool asked = command.reset && !resetHeld_;
  resetHeld_ = command.reset;

  const float dt = engine::Time::deltaTime();
  const engine::Vector3 at = vehicle->transform().position();
  const engine::Vector3 up = vehicle->transform().rotation() * engine::Vector3{0, 1, 0};
  lyingFor_ = up.y < kLyingUp ? lyingFor_ + dt : 0;
  const bool pedal = command.throttle > kPedal || command.brake > kPedal;
  if (!pedal || Flat(at, stillAt_) > stillMetres) {
    stillFor_ = 0;
    stillAt_ = at;
  } else {
    stillFor_ += dt;
  }
  if (asked || lyingFor_ >= stuckSeconds || stillFor_ >= stuckSeconds) PutBack();
}

void VehicleReset::PutBack() {
  engine::GameObject* vehicle = Vehicle();
  if (!vehicle || !progress_.Update(*GameManager::instance.Get(), vehicle->transform().position())) return;
  const RouteLine& line = progress_.line();
  const float along = std::max(0.0f, std::min(progress_.along(), progress_.clearAlong() - clearOfGoal));
  engine::Vector3 place = line.PointAt(along);
  const engine::Vector3 ahead = line.DirectionAt(along);
  const engine::Vector3 right{ahead.z, 0, -ahead.x};
  auto groundAt = [&](engine::Vector3 p) {
    const auto hit =
        engine::PhysicsWorld::Current().Raycast(p + engine::Vector3{0, 50, 0}, {0, -1, 0}, 150, 0xFFFFFFFFu, vehicle);
    return hit ? hit->point.y : place.y;
  };
  // Set down the way the ground lies under it, so that on a ramp or a bank it lands on its four
  // wheels rather than on its tail or one side.
  const float front = groundAt(place + ahead * kReach), back = groundAt(place - ahead * kReach);
  const float leftSide = groundAt(place - right * kSpan), rightSide = groundAt(place + right * kSpan);
  const float pitch = -std::atan2(front - back, 2 * kReach) * kDegrees;
  const float roll = std::atan2(rightSide - leftSide, 2 * kSpan) * kDegrees;
  place.y = std::max(groundAt(place), (front + back) / 2) + lift;
  vehicle->transform().SetPosition(place);
  vehicle->transform().SetRotation(engine::Quaternion::AngleAxis(std::atan2(ahead.x, ahead.z) * kDegrees, {0, 1, 0}) *
                                   engine::Quaternion::AngleAxis(pitch, {1, 0, 0}) *
                                   engine::Quaternion::AngleAxis(roll, {0, 0, 1}));
  if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  if (auto* drive = vehicle->GetComponent<engine::Vehicle>()) drive->ForgetWheelContacts();
  if (engine::Camera* camera = engine::Camera::Main())
    if (auto* follow = camera->GetComponent<engine::DrivingCamera>()) follow->Snap();
  lyingFor_ = stillFor_ = 0;
  stillAt_ = place;
  progress_.Forget();
  ++resets_;
  char line_[96];
  std::snprintf(line_, sizeof line_, "VehicleReset: put back on the route at %.0f m", along);
  engine::Debug::Log(line_);
}
