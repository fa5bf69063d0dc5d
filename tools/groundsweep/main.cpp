// groundsweep: drives one level off its road at speed, by the arrow keys, many times over, and
// reports whether the vehicle ever sank under the ground or left the map. Each trial loads the
// level afresh, keeps to the road by the arrows at full gas up to a point along the route, then
// holds one set of keys for some seconds. scripts/ground_sweep.py runs it over levels 1-10.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRoute.h"
#include "menu/PrefsKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Terrain.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/ScopedPlayerStore.h"
#include "platform/vehicle/Vehicle.h"
#include "tools/RouteArrows.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

constexpr int kFps = 60;
constexpr float kHoldSeconds = 10;

struct Keys {
  const char* name;
  bool up, down, left, right;
};
constexpr Keys kKeySets[] = {{"Up", true, false, false, false},       {"Up+Left", true, false, true, false},
                             {"Up+Right", true, false, false, true},  {"Down", false, true, false, false},
                             {"Left+Down", false, true, true, false}, {"Right+Down", false, true, false, true}};

void Hold(KeyCode key, bool held) { held ? Input::FeedKeyDown(key) : Input::FeedKeyUp(key); }

struct Outcome {
  bool loaded = false;
  bool reached = false;  // the vehicle got to the point where it leaves the road
  float leftAtKmh = 0;
  float lowest = 1e9f;  // metres from the chassis box's centre down to the ground under it, at its lowest
  bool offTheMap = false;
  bool gameOver = false;
};

// Keeps to the road by the arrows at full gas until `leaveAt` metres along it, then holds `keys`.
Outcome Trial(int level, int vehicle, float leaveAt, const Keys& keys) {
  Outcome out;
  engine::ScopedPlayerStore store;
  store.Store().SetInt(PrefsKeys::Level, level);
  store.Store().SetInt(PrefsKeys::Vehicles, vehicle);
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / kFps));
  engine::SetUpEngine(engine);
  if (const engine::Status loaded = engine::SceneManager::LoadSceneNow("Game"); !loaded) {
    std::fprintf(stderr, "groundsweep: %s\n", loaded.error().c_str());
    return out;
  }
  engine.RunFrames(1);
  GameManager* game = GameManager::instance.Get();
  engine::GameObject* car = game ? game->selectedVehicle.Get() : nullptr;
  auto* collider = engine::FindObjectOfType<engine::TerrainCollider>();
  const engine::Terrain* terrain = collider ? collider->GetComponent<engine::Terrain>() : nullptr;
  const LevelRoute* route =
      game && level <= static_cast<int>(game->Levels.size()) && game->Levels[level - 1]
          ? game->Levels[level - 1]->GetComponent<LevelRoute>()
          : nullptr;
  if (!car || !terrain || !terrain->loaded() || !route || route->waypoints.size() < 2) {
    std::fprintf(stderr, "groundsweep: level %d has no vehicle, terrain or route\n", level);
    return out;
  }
  out.loaded = true;
  const auto* drive = car->GetComponent<engine::Vehicle>();
  const engine::Transform& map = terrain->transform();
  float travelled = 0;
  Vector3 last = car->transform().position();
  size_t segment = 0;
  int leftAt = -1;
  Hold(KeyCode::UpArrow, true);
  for (int frame = 0; frame < kFps * 120; ++frame) {
    const Vector3 at = car->transform().position();
    travelled += std::hypot(at.x - last.x, at.z - last.z);
    last = at;
    if (leftAt < 0 && travelled >= leaveAt) {
      leftAt = frame;
      out.reached = true;
      out.leftAtKmh = drive->speed() * 3.6f;
      Hold(KeyCode::UpArrow, keys.up);
      Hold(KeyCode::DownArrow, keys.down);
      Hold(KeyCode::LeftArrow, keys.left);
      Hold(KeyCode::RightArrow, keys.right);
    }
    if (leftAt < 0) {  // the road's next point a little ahead, as a player on the arrows
      const float turn = TurnTowardsRoute(*car, *route, drive->speed(), segment);
      Hold(KeyCode::LeftArrow, turn < -4);
      Hold(KeyCode::RightArrow, turn > 4);
    } else if (frame - leftAt > kHoldSeconds * kFps) {
      break;
    }
    engine.RunFrames(1);
    if (game->levelCompletePanel && game->levelCompletePanel->activeInHierarchy()) break;
    if (game->gameOverPanel && game->gameOverPanel->activeInHierarchy()) {
      out.gameOver = true;
      break;
    }
    if (!car->activeInHierarchy()) continue;
    const Vector3 centre = map.InverseTransformPoint(car->transform().TransformPoint({0, 0.6f, 0}));
    if (centre.x < 0 || centre.z < 0 || centre.x > terrain->sizeX || centre.z > terrain->sizeZ) {
      out.offTheMap = true;
      break;
    }
    out.lowest = std::min(out.lowest, centre.y - terrain->loaded()->HeightAt(centre.x, centre.z));
  }
  Input::Reset();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args.size() > 3 || args[0] == "--help") {
    std::fprintf(stderr,
                 "usage: groundsweep LEVEL [VEHICLE] [ASSETS_DIR]\n"
                 "  drives LEVEL (1-25) with VEHICLE (default 1) off its road at every 40 m along the route,\n"
                 "  holding each of %zu sets of arrow keys for %.0f s; prints a line per trial and a summary.\n"
                 "  Exit 1 when the vehicle sank under the ground or left the map in any trial.\n",
                 std::size(kKeySets), kHoldSeconds);
    return 2;
  }
  const int level = std::atoi(args[0].c_str());
  const int vehicle = args.size() > 1 ? std::atoi(args[1].c_str()) : 1;
  if (level < 1 || level > GameManager::kLevelCount || vehicle < 1 || vehicle > 10) {
    std::fprintf(stderr, "groundsweep: level 1-%d and vehicle 1-10, not %s\n", GameManager::kLevelCount,
                 args[0].c_str());
    return 2;
  }
  const std::filesystem::path assets = args.size() > 2 ? std::filesystem::path(args[2]) : "assets";
  RegisterAllTypes();
  engine::SceneManager::SetAssetsFolder(assets);
  engine::SceneManager::SetScenesFolder(assets / "scenes");

  int trials = 0, sank = 0, off = 0, over = 0;
  float lowest = 1e9f;
  for (float leaveAt = 40;; leaveAt += 40) {
    bool reached = false;
    for (const Keys& keys : kKeySets) {
      const Outcome o = Trial(level, vehicle, leaveAt, keys);
      if (!o.loaded) return 1;
      if (!o.reached) continue;  // the level ended before this point
      reached = true;
      ++trials;
      const bool under = o.lowest < 0;
      sank += under;
      off += o.offTheMap;
      over += o.gameOver;
      lowest = std::min(lowest, o.lowest);
      std::printf("level %d vehicle %d at %4.0f m (%3.0f km/h) %-10s lowest %5.2f m%s%s%s\n", level, vehicle, leaveAt,
                  o.leftAtKmh, keys.name, o.lowest, under ? " UNDER THE GROUND" : "",
                  o.offTheMap ? " OFF THE MAP" : "", o.gameOver ? " game over" : "");
    }
    if (!reached) break;
  }
  std::printf("groundsweep: level %d vehicle %d: %d trials, %d under the ground, %d off the map, %d game over, "
              "lowest %.2f m\n",
              level, vehicle, trials, sank, off, over, lowest);
  return sank || off ? 1 : 0;
}
