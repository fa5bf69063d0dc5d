#include "gameplay/CheckpointPointer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// Compass heading of a direction on the ground: degrees clockwise from +z, in 0..360.
float HeadingOf(float dx, float dz) {
  const float heading = std::atan2(dx, dz) * kDegreesPerRadian;
  return heading < 0 ? heading + 360 : heading;
}

float Wrapped(float degrees) {  // into -180..180
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180) degrees -= 360;
  if (degrees < -180) degrees += 360;
  return degrees;
}

}  // namespace

void CheckpointPointer::Describe(engine::TypeBuilder<CheckpointPointer>& t) {
  t.Field("pill", &CheckpointPointer::pill)
      .Field("arrow", &CheckpointPointer::arrow)
      .Field("distanceText", &CheckpointPointer::distanceText)
      .Field("frameCount", &CheckpointPointer::frameCount)
      .Field("sheetColumns", &CheckpointPointer::sheetColumns)
      .Field("nearAhead", &CheckpointPointer::nearAhead)
      .Field("farAhead", &CheckpointPointer::farAhead)
      .Field("aheadPerSpeed", &CheckpointPointer::aheadPerSpeed);
}

std::string CheckpointPointer::DistanceText(float metres) {
  return std::to_string(std::lround(std::fmax(0.0f, metres))) + " m";
}

// Cuts the arrow's sheet into its frames once; an arrow without a sheet keeps its image and only
// the distance is shown.
void CheckpointPointer::Start() {
  const engine::Image* image = arrow.Get();
  const engine::SpritePtr sheet = image ? image->sprite : nullptr;
  if (!sheet || !sheet->texture || frameCount < 1 || sheetColumns < 1) {
    engine::Debug::LogWarning("CheckpointPointer: " + gameObject().Path() + " has no arrow sheet to turn");
    return;
  }
  const int rows = (frameCount + sheetColumns - 1) / sheetColumns;
  const float w = static_cast<float>(sheet->texture->width) / static_cast<float>(sheetColumns);
  const float h = static_cast<float>(sheet->texture->height) / static_cast<float>(rows);
  for (int k = 0; k < frameCount; ++k) {
    auto frame = std::make_shared<engine::Sprite>(*sheet);
    frame->rect = {static_cast<float>(k % sheetColumns) * w, static_cast<float>(k / sheetColumns) * h, w, h};
    frames_.push_back(std::move(frame));
  }
}

namespace {
constexpr float kMissedBy = 10;  // metres past a checkpoint not passed through before the arrow turns back
}  // namespace

void CheckpointPointer::Update() {
  const GameManager* controller = GameManager::instance.Get();
  const engine::GameObject* vehicle = controller ? controller->selectedVehicle.Get() : nullptr;
  if (!vehicle || !vehicle->activeInHierarchy()) {
    Hide();
    return;
  }
  const engine::Vector3 from = vehicle->transform().position();
  engine::GameObject* goal = nullptr;
  if (progress_.Update(*controller, from)) {
    goal = progress_.goal();
    const RouteLine& line = progress_.line();
    if (progress_.along() > progress_.goalAlong() + kMissedBy) {
      target_ = goal->transform().position();
      distance_ = std::hypot(target_->x - from.x, target_->z - from.z);
    } else {
      target_ = line.PointAt(progress_.along() + Ahead(*vehicle));
      distance_ = std::fmax(0.0f, progress_.goalAlong() - progress_.along());
    }
  } else {
    goal = progress_.goal();  // a level without a route: straight at the goal
    if (!goal) {
      Hide();
      return;
    }
    target_ = goal->transform().position();
    distance_ = std::hypot(target_->x - from.x, target_->z - from.z);
  }
  bearing_ = HeadingOf(target_->x - from.x, target_->z - from.z);
  onScreen_ = Wrapped(*bearing_ - ViewHeading(*vehicle));
  goal_ = goal;

  const float step = 360.0f / static_cast<float>(frameCount);
  frame_ = static_cast<int>(std::lround((*onScreen_ < 0 ? *onScreen_ + 360 : *onScreen_) / step)) % frameCount;
  if (engine::Image* image = arrow.Get(); image && !frames_.empty()) image->sprite = frames_[frame_];
  if (engine::Text* text = distanceText.Get()) text->text = DistanceText(*distance_);
  if (engine::GameObject* p = pill.Get(); p && !p->activeSelf()) p->SetActive(true);
}

// How far ahead along the route the arrow points: farther the faster the vehicle goes.
float CheckpointPointer::Ahead(const engine::GameObject& vehicle) const {
  const auto* body = vehicle.GetComponent<engine::Rigidbody>();
  const float speed = body ? body->velocity().Magnitude() : 0;
  return std::clamp(nearAhead + aheadPerSpeed * speed, nearAhead, std::fmax(nearAhead, farAhead));
}

// Up on the screen is where the camera looks; without a camera, where the vehicle faces.
float CheckpointPointer::ViewHeading(const engine::GameObject& vehicle) const {
  const engine::Camera* camera = engine::Camera::Main();
  const engine::Transform& view = camera ? camera->transform() : vehicle.transform();
  const engine::Vector3 forward = view.rotation() * engine::Vector3{0, 0, 1};
  return HeadingOf(forward.x, forward.z);
}

void CheckpointPointer::Hide() {
  bearing_.reset();
  onScreen_.reset();
  distance_.reset();
  target_.reset();
  goal_ = nullptr;
  if (engine::GameObject* p = pill.Get(); p && p->activeSelf()) p->SetActive(false);
}
