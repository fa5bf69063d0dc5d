#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "GameSceneFixture.h"
#include "RouteWalk.h"
#include "gameplay/CheckpointPointer.h"
#include "gameplay/Checkpoints.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/VehicleReset.h"
#include "platform/core/GameObject.h"
#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DriveControls.h"

namespace {

using engine::Vector3;

constexpr int kWidth = 1280, kHeight = 720;

float Flat(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

float Yaw(const engine::GameObject& o) {
  const Vector3 f = o.transform().rotation() * Vector3{0, 0, 1};
  return std::atan2(f.x, f.z) * 57.2957795f;
}

float Turned(float from, float to) {  // degrees, -180..180
  return std::fmod(to - from + 540.0f, 360.0f) - 180;
}

// CIE L*a*b* (D65) of an 8-bit sRGB colour.
std::array<float, 3> Lab(std::array<float, 3> rgb) {
  auto linear = [](float c) {
    c /= 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  const float r = linear(rgb[0]), g = linear(rgb[1]), b = linear(rgb[2]);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float DeltaE(std::array<float, 3> a, std::array<float, 3> b) {  // CIE 1976
  const auto p = Lab(a), q = Lab(b);
  return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// Where a world point falls in the frame the main camera draws, in pixels from the top left.
std::optional<engine::Vector2> OnScreen(Vector3 p) {
  const engine::Camera* camera = engine::Camera::Main();
  const Vector3 local = camera->transform().InverseTransformPoint(p);
  if (local.z <= camera->nearClip) return std::nullopt;
  const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180);
  const float aspect = float(kWidth) / float(kHeight);
  const float x = local.x / (local.z * tanHalf * aspect), y = local.y / (local.z * tanHalf);
  if (std::fabs(x) > 0.95f || std::fabs(y) > 0.95f) return std::nullopt;
  return engine::Vector2{(x + 1) / 2 * kWidth, (1 - y) / 2 * kHeight};
}

// The median colour of a 9x9 patch of the frame: the ground's grain averages out and a
// stray pixel of something else does not count.
std::array<float, 3> PatchColour(const engine::Texture& frame, engine::Vector2 at) {
  std::array<std::vector<float>, 3> channels;
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const int x = std::clamp(int(at.x) + dx, 0, frame.width - 1), y = std::clamp(int(at.y) + dy, 0, frame.height - 1);
      const auto* p = &frame.pixels[(size_t(y) * frame.width + x) * 4];
      for (int c = 0; c < 3; ++c) channels[c].push_back(p[c]);
    }
  std::array<float, 3> out{};
  for (int c = 0; c < 3; ++c) {
    std::nth_element(channels[c].begin(), channels[c].begin() + 40, channels[c].end());
    out[c] = channels[c][40];
  }
  return out;
}

// The road as it is drawn: its mesh's cross-sections in order, each a centre, the direction the
// road runs there and its half-width. The level tool lays the mesh as rows of eight vertices
// across the road, the road's own edges the second and the seventh.
struct DrawnRoad {
  struct Row {
    Vector3 centre, along;
    float halfWidth;
  };
  std::vector<Row> rows;

  explicit DrawnRoad(const engine::MeshData& mesh) {
    constexpr size_t kAcross = 8;
    for (size_t r = 0; (r + 1) * kAcross <= mesh.vertices.size(); ++r) {
      const Vector3 left = mesh.vertices[r * kAcross + 1].position, right = mesh.vertices[r * kAcross + 6].position;
      rows.push_back({(left + right) * 0.5f, {}, Flat(left, right) / 2});
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      const Vector3 d = rows[std::min(r + 1, rows.size() - 1)].centre - rows[r > 0 ? r - 1 : 0].centre;
      const float length = std::max(std::hypot(d.x, d.z), 1e-3f);
      rows[r].along = {d.x / length, 0, d.z / length};
    }
  }
  // How far p lies from the drawn centre line, the road's half-width there and its direction.
  Row Nearest(Vector3 p, float& off) const {
    off = std::numeric_limits<float>::max();
    size_t best = 0;
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
      const Vector3 a = rows[r].centre, b = rows[r + 1].centre;
      const float dx = b.x - a.x, dz = b.z - a.z, length2 = std::max(dx * dx + dz * dz, 1e-6f);
      const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
      const float d = std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
      if (d < off) {
        off = d;
        best = t < 0.5f ? r : r + 1;
      }
    }
    return rows[best];
  }
};

}  // namespace

// Every level as a player meets it at its spawn, one scene load a level (25 levels: a long test,
// kept to the checks that need a level's own ground):
// - the route the arrow and the reset follow lies on the road as it is drawn, along its whole
//   length, and runs the way the drawn road does;
// - the HUD's arrow points at the route 30-60 m ahead of the vehicle, not across country;
// - on the first frame the road 20 m ahead stands out from the ground 10 m beside it (CIE76
//   colour difference of at least 20 on each side);
// - five seconds of gas with no steering keep the vehicle's heading, even with the mouse at the
//   screen's edge and the phone tilted, which steer only in the Tilt mode (not the stored
//   Arrows);
// - a vehicle stopped beside the road and turned across it is put back on the drawn road facing
//   along it.
class LevelSpawnTest : public GameSceneTest {};

TEST_F(LevelSpawnTest, EveryLevelLeadsAlongAReadableRoadAndHoldsItsHeading) {
  std::string contrast;
  for (int level = 1; level <= GameManager::kLevelCount; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine_.reset();
    engine::Input::Reset();
    engine::GameControllers::Reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    StoreChoice(1, level);
    LoadGame();
    engine_->Step();
    engine::GameObject* car = Controller()->selectedVehicle.Get();
    const auto* route = LevelRoot(level)->GetComponent<LevelRoute>();
    ASSERT_TRUE(car && route && route->waypoints.size() >= 2);
    const RouteWalk line(*route);
    const Vector3 start = car->transform().position();
    const float spawnAlong = line.Along(start, 100);

    // The route against the road that is drawn: every 2.5 m on the drawn road, well inside its
    // edges, and running its way. The reset sets a vehicle down on this line facing along it.
    const auto* roadMesh = Object("Levels/Level" + std::to_string(level) + "/Road")->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(roadMesh && roadMesh->mesh());
    const DrawnRoad drawn(*roadMesh->mesh());
    float worstOff = 0, worstTurn = 0, worstAt = 0, worstTurnAt = 0;
    for (float s = 0;; s += 2.5f) {
      const auto [p, direction] = line.At(s);
      float off = 0;
      const DrawnRoad::Row row = drawn.Nearest(p, off);
      const float turn = std::acos(std::clamp(direction.x * row.along.x + direction.z * row.along.z, -1.0f, 1.0f)) * 57.2957795f;
      if (off / row.halfWidth > worstOff) {
        worstOff = off / row.halfWidth;
        worstAt = s;
      }
      if (turn > worstTurn) {
        worstTurn = turn;
        worstTurnAt = s;
      }
      if (Flat(p, route->WorldWaypoint(route->waypoints.size() - 1)) < 0.01f) break;
    }
    EXPECT_LT(worstOff, 0.25f) << "of the road's half-width off its drawn centre, at " << worstAt << " m";
    EXPECT_LT(worstTurn, 30.0f) << "degrees across the drawn road, at " << worstTurnAt << " m";

    // The arrow.
    const auto* pointer =
        Object("Canvas/GamePlayPanel/RoutePointer")->GetComponent<CheckpointPointer>();
    ASSERT_TRUE(pointer->target() && pointer->onScreen() && pointer->distance());
    EXPECT_LT(line.Off(*pointer->target()), 0.1f) << "the arrow's place lies on the route";
    const float targetAlong = line.Along(*pointer->target(), spawnAlong + 100);
    EXPECT_GE(targetAlong - spawnAlong, 29.0f);
    EXPECT_LE(targetAlong - spawnAlong, 61.0f);
    EXPECT_LT(std::fabs(*pointer->onScreen()), 60.0f) << "the road ahead is ahead";
    const engine::GameObject* gate = LevelRoot(level)->GetComponentInChildren<Checkpoints>(true)->cp->children()[0];
    EXPECT_EQ(pointer->goal(), gate);
    const float straight = Flat(start, gate->transform().position());
    EXPECT_GE(*pointer->distance(), straight - 5) << "along the road, never shorter than straight";
    EXPECT_LE(*pointer->distance(), straight * 2 + 20);

    // The road's colour against the ground's on the first frame, the HUD out of the way.
    const auto [road, along] = line.At(spawnAlong + 20);
    const Vector3 across{along.z, 0, -along.x};
    auto surface = [&](Vector3 p) {
      auto hit = engine::PhysicsWorld::Current().Raycast(p + Vector3{0, 60, 0}, {0, -1, 0}, 200, 0xFFFFFFFFu, car);
      return hit ? hit->point : p;
    };
    Object("Canvas")->SetActive(false);
    car->SetActive(false);  // seen from behind and above, it can stand over the road ahead
    engine::Canvas::SetScreenSize(kWidth, kHeight);
    const engine::Texture frame = [] {
      engine::OffscreenRenderer offscreen(kWidth, kHeight);
      return offscreen.RenderFrame();
    }();
    Object("Canvas")->SetActive(true);
    car->SetActive(true);
    ASSERT_FALSE(frame.Empty());
    const auto roadAt = OnScreen(surface(road));
    ASSERT_TRUE(roadAt) << "the road 20 m ahead is in view";
    char line_[160];
    std::snprintf(line_, sizeof line_, "level %2d road (%3.0f,%3.0f,%3.0f)", level, PatchColour(frame, *roadAt)[0],
                  PatchColour(frame, *roadAt)[1], PatchColour(frame, *roadAt)[2]);
    contrast += line_;
    for (float side : {-1.0f, 1.0f}) {
      const auto groundAt = OnScreen(surface(road + across * (10 * side)));
      if (!groundAt) continue;  // out of the frame: a bend puts it behind the edge
      const float difference = DeltaE(PatchColour(frame, *roadAt), PatchColour(frame, *groundAt));
      std::snprintf(line_, sizeof line_, " %s %4.1f", side < 0 ? "left" : "right", difference);
      contrast += line_;
      EXPECT_GE(difference, 20) << (side < 0 ? "left" : "right") << " of the road";
    }
    contrast += "\n";

    // Gas, no steering, with the steering sources of other modes pushed hard over.
    engine::Input::FeedPointerMove(kWidth - 1, kHeight / 2.0f);
    engine::GameControllers::FeedAcceleration({0, -6, 7.5f});  // the phone turned about 40 degrees
    const float heading = Yaw(*car);
    engine::Input::FeedKeyDown(engine::KeyCode::UpArrow);
    engine_->RunFor(5);
    engine::Input::FeedKeyUp(engine::KeyCode::UpArrow);
    EXPECT_LT(std::fabs(Turned(heading, Yaw(*car))), 3.0f);
    EXPECT_GT(Flat(start, car->transform().position()), 25) << "it drove";

    // Stopped 6 m beside the road, turned across it, and put back.
    {
      engine::Transform& t = car->transform();
      const Vector3 forward = t.rotation() * Vector3{0, 0, 1};
      t.SetPosition(t.position() + Vector3{forward.z, 0, -forward.x} * 6 + Vector3{0, 1, 0});
      t.SetRotation(engine::Quaternion::AngleAxis(Yaw(*car) + 100, {0, 1, 0}));
      car->GetComponent<engine::Rigidbody>()->SetVelocity({});
      engine_->Step();
      Object("GameManager")->GetComponent<VehicleReset>()->PutBack();
      engine_->RunFor(1);
      float off = 0;
      const DrawnRoad::Row row = drawn.Nearest(t.position(), off);
      EXPECT_LT(off, row.halfWidth - 1.5f) << "put back on the drawn road";
      EXPECT_LT(std::fabs(Turned(std::atan2(row.along.x, row.along.z) * 57.2957795f, Yaw(*car))), 10.0f)
          << "facing along it";
    }
    engine_.reset();
  }
  std::printf("%s", contrast.c_str());
  engine::GameControllers::Reset();
}
