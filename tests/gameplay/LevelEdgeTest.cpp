#include <algorithm>
#include <cmath>

#include "GameSceneFixture.h"
#include "RouteWalk.h"
#include "gameplay/LevelRoute.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Terrain.h"
#include "platform/vehicle/Vehicle.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void Hold(KeyCode key, bool held) { held ? Input::FeedKeyDown(key) : Input::FeedKeyUp(key); }

}  // namespace

// A level's map ends a few dozen metres from its road. Level 1 driven by the keyboard at full
// gas, kept to the road by the arrows up to the hairpin before checkpoint 2 and then straight
// on over the dune outside it: the vehicle reaches the map's edge at speed and stays on the
// map, on the ground, with the level still running (it used to drop off the edge into the
// failure zone: "Off the route").
class LevelEdgeTest : public GameSceneTest {};

TEST_F(LevelEdgeTest, StraightOnAtTheHairpinStopsAtTheMapsEdge) {
  Input::Reset();
  StoreChoice(1, 1);
  LoadGame();
  engine_->Step();
  engine::GameObject* car = Controller()->selectedVehicle.Get();
  const engine::GameObject* terrainObject = LevelRoot(1)->FindChild("Terrain");
  const auto* terrain = terrainObject ? terrainObject->GetComponent<engine::Terrain>() : nullptr;
  ASSERT_TRUE(car && terrain && terrain->loaded());
  const RouteWalk route(*LevelRoot(1)->GetComponent<LevelRoute>());
  const engine::Transform& map = terrainObject->transform();

  constexpr float kHairpin = 290;  // metres along the route where the road bends hard left
  Hold(KeyCode::UpArrow, true);
  float fastest = 0, closestToEdge = 1e9f, lowest = 1e9f;
  bool straightOn = false;
  for (int frame = 0; frame < 60 * 30 && !Controller()->gameOverPanel->activeInHierarchy(); ++frame) {
    const Vector3 at = car->transform().position();
    const float along = route.Along(at);
    if (!straightOn && along >= kHairpin) {
      straightOn = true;
      Hold(KeyCode::LeftArrow, false);
      Hold(KeyCode::RightArrow, false);
      frame = 60 * 22;  // eight seconds more
    }
    if (!straightOn) {  // steer for the road 15 m ahead, as a player on the arrow keys
      const Vector3 ahead = car->transform().InverseTransformPoint(route.At(along + 15).first);
      const float turn = std::atan2(ahead.x, ahead.z) * 57.2957795f;
      Hold(KeyCode::LeftArrow, turn < -4);
      Hold(KeyCode::RightArrow, turn > 4);
    }
    engine_->Step();
    const Vector3 local = map.InverseTransformPoint(car->transform().TransformPoint({0, 0.6f, 0}));
    if (straightOn) {
      fastest = std::max(fastest, car->GetComponent<engine::Vehicle>()->speed() * 3.6f);
      closestToEdge = std::min({closestToEdge, local.x, local.z, terrain->sizeX - local.x, terrain->sizeZ - local.z});
    }
    const float clampedX = std::clamp(local.x, 0.0f, terrain->sizeX), clampedZ = std::clamp(local.z, 0.0f, terrain->sizeZ);
    lowest = std::min(lowest, local.y - terrain->loaded()->HeightAt(clampedX, clampedZ));
  }
  Input::Reset();
  ASSERT_TRUE(straightOn) << "it never reached the hairpin";
  EXPECT_GT(fastest, 50) << "it left the road at speed";
  EXPECT_LT(closestToEdge, 5) << "it reached the edge";
  EXPECT_GT(closestToEdge, -1) << "it stayed on the map";
  EXPECT_GT(lowest, 0) << "the chassis never sank under the ground";
  EXPECT_FALSE(Controller()->gameOverPanel->activeInHierarchy());
}
