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
  // Passing x before z puts zero at +z and makes the angle grow towards +x: (1, 0) gives 90, and
  // (-1, 0) gives -90, which becomes 270.
  const float heading = std::atan2(dx, dz) * kDegreesPerRadian;
  return heading < 0 ? heading + 360 : heading;
}

float Wrapped(float degrees) {  // into -180..180
  // Two headings differ by less than a full turn either way, and fmod keeps the sign, so one
  // correction is enough: 10 - 350 = -340 becomes 20, a goal slightly to the right.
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
      .Field("aheadPerSpeed", &CheckpointPointer::aheadPerSpeed)
      .Field("straightReach", &CheckpointPointer::straightReach)
      .Field("straightWithin", &CheckpointPointer::straightWithin);
}

std::string CheckpointPointer::DistanceText(float metres) {
  // A negative distance reads "0 m"; halves round up, so 239.5 reads "240 m".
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
  // Rounds up so that a partly filled last row still counts: 72 frames at 12 a row make 6 rows, 73
  // would make 7.
  const int rows = (frameCount + sheetColumns - 1) / sheetColumns;
  const float w = static_cast<float>(sheet->texture->width) / static_cast<float>(sheetColumns);
  const float h = static_cast<float>(sheet->texture->height) / static_cast<float>(rows);
  for (int k = 0; k < frameCount; ++k) {
    // Each frame is its own copy of the sprite, so setting its rectangle leaves the sheet's sprite
    // unchanged. Frame 13 of a 12-column sheet lands in column 1, row 1.
    auto frame = std::make_shared<engine::Sprite>(*sheet);
    frame->rect = {static_cast<float>(k % sheetColumns) * w, static_cast<float>(k / sheetColumns) * h, w, h};
    frames_.push_back(std::move(frame));
  }
}

namespace {
constexpr float kPastGoal = 10;  // metres the arrow looks on past a goal the vehicle is level with
constexpr float kStraightStep = 5;  // metres between the route's points read to see it runs straight

// Whether the route from `from` metres along to `to` stays within `within` metres of the straight
// line between its points there, read every few metres on the ground.
bool RunsStraight(const RouteLine& line, float from, float to, float within) {
  const engine::Vector3 start = line.PointAt(from), end = line.PointAt(to);
  const float dx = end.x - start.x, dz = end.z - start.z, length2 = dx * dx + dz * dz;
  if (length2 <= 0) return true;
  for (float at = from; at < to; at += kStraightStep) {
    const engine::Vector3 p = line.PointAt(at);
    const float t = std::clamp(((p.x - start.x) * dx + (p.z - start.z) * dz) / length2, 0.0f, 1.0f);
    if (std::hypot(p.x - (start.x + dx * t), p.z - (start.z + dz * t)) > within) return false;
  }
  return true;
}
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
    const engine::Vector3 gate = goal->transform().position();
    const float straight = std::hypot(gate.x - from.x, gate.z - from.z);
    float ahead = progress_.along() + Ahead(*vehicle);
    // A goal the road runs to straight from here, in sight down it, is pointed at from farther,
    // also from beside the road: the way to it then closes in on the road.
    if (progress_.goalAlong() - progress_.along() <= straightReach &&
        RunsStraight(progress_.line(), progress_.along(), progress_.goalAlong(), straightWithin))
      ahead = std::max(ahead, progress_.goalAlong());
    // With the goal within the look-ahead the arrow points at the goal itself, never on round the
    // bend after it; a vehicle level with it or past it without passing through is pointed back
    // at it, and the distance never reads less than the way to it as the crow flies.
    if (ahead >= progress_.goalAlong() && progress_.along() + kPastGoal <= progress_.goalAlong())
      target_ = progress_.line().PointAt(progress_.goalAlong());
    else if (ahead >= progress_.goalAlong() && straight > kPastGoal)
      target_ = gate;
    else if (ahead >= progress_.goalAlong())
      target_ = progress_.line().PointAt(progress_.along() + kPastGoal);
    else
      target_ = progress_.line().PointAt(ahead);
    distance_ = std::fmax(progress_.goalAlong() - progress_.along(), straight);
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
  drawn_ = DrawnAngle(from, *target_).value_or(*onScreen_);
  goal_ = goal;

  const float step = 360.0f / static_cast<float>(frameCount);
  frame_ = static_cast<int>(std::lround((*drawn_ < 0 ? *drawn_ + 360 : *drawn_) / step)) % frameCount;
  if (engine::Image* image = arrow.Get(); image && !frames_.empty()) image->sprite = frames_[frame_];
  if (engine::Text* text = distanceText.Get()) text->text = DistanceText(*distance_);
  if (engine::GameObject* p = pill.Get(); p && !p->activeSelf()) p->SetActive(true);
}

// The way the line from the vehicle to the place pointed at runs on the screen, as the camera
// draws it in perspective (degrees clockwise from up): so the arrow points where the player sees
// the road or the gate, not at its compass bearing, which the camera's tilt pulls towards the
// middle. None when either end lies behind the camera.
std::optional<float> CheckpointPointer::DrawnAngle(engine::Vector3 from, engine::Vector3 to) const {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  const engine::Vector3 a = camera->transform().InverseTransformPoint(from);
  const engine::Vector3 b = camera->transform().InverseTransformPoint(to);
  const float nearest = std::fmax(camera->nearClip, 0.1f);
  if (a.z < nearest || b.z < nearest) return std::nullopt;
  // Screen x to the right and y up, in units of the focal length: the same scale both ways.
  const float dx = b.x / b.z - a.x / a.z, dy = b.y / b.z - a.y / a.z;
  if (std::fabs(dx) + std::fabs(dy) < 1e-6f) return std::nullopt;
  return std::atan2(dx, dy) * kDegreesPerRadian;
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
  drawn_.reset();
  distance_.reset();
  target_.reset();
  goal_ = nullptr;
  if (engine::GameObject* p = pill.Get(); p && p->activeSelf()) p->SetActive(false);
}
