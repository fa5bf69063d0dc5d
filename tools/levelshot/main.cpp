// levelshot: pictures of one place in a level as a player drives into it. The vehicle keeps to
// the road by the arrows at full gas up to a point along the route, then follows a short script
// of held keys; frames are saved as PNGs at the times asked for, from the chosen camera view.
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
#include "platform/render/OffscreenRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/ScopedPlayerStore.h"
#include "platform/vehicle/Vehicle.h"

namespace {

using engine::Input;
using engine::KeyCode;

// Sets the clock's step and turns frame counts into seconds, so frame 90 after the leaving point
// is always 1.5 s, however long a picture takes to draw.
constexpr int kFps = 60;

void Hold(KeyCode key, bool held) { held ? Input::FeedKeyDown(key) : Input::FeedKeyUp(key); }

// Returns 2 so that main can pass it straight on as the exit code for bad arguments; failures
// after the arguments are read exit with 1.
int Usage() {
  std::fprintf(stderr,
               "usage: levelshot LEVEL METRES OUT_PREFIX [--view 0|1|2] [--keys KEYS] [--shots T,T,...]\n"
               "                 [--size WxH] [--assets DIR]\n"
               "  keeps to LEVEL's road at full gas for METRES, then holds KEYS (a script of KEY:SECONDS\n"
               "  steps joined by commas, KEY one or more of U D L R or - for none, e.g. U:1,UR:0.5,U:3;\n"
               "  without --keys it keeps to the road)\n"
               "  and saves OUT_PREFIX-T.png at each time T (seconds after METRES; default 0).\n"
               "  --view: 0 near chase (default), 1 far chase, 2 bonnet.\n");
  return 2;
}

// One stretch of the key script. The defaults hold nothing, which is also what a lone "-" leaves.
struct Step {
  bool up = false, down = false, left = false, right = false;
  float seconds = 0;
};

// Cuts the text at commas and each part at its colon: "U:1,UR:0.5" gives up for 1 s, then up and
// right for 0.5 s. A part without a colon or with an unknown letter returns false, with the steps
// before it already appended. Empty text succeeds and adds nothing.
bool ParseKeys(const std::string& text, std::vector<Step>& steps) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    const size_t colon = part.find(':');
    if (colon == std::string::npos) return false;
    Step s;
    for (char c : part.substr(0, colon)) {
      if (c == 'U')
        s.up = true;
      else if (c == 'D')
        s.down = true;
      else if (c == 'L')
        s.left = true;
      else if (c == 'R')
        s.right = true;
      else if (c != '-')
        return false;
    }
    // The part was cut out before its comma, so strtof sees this step's number alone; text that is
    // no number gives 0 s.
    s.seconds = std::strtof(part.c_str() + colon + 1, nullptr);
    steps.push_back(s);
    start = end + 1;
  }
  return true;
}

// Metres along the route's polyline to the point nearest `at`.
float AlongRoute(const LevelRoute& route, engine::Vector3 at) {
  // s is the length of the segments already passed, bestS the distance along at the closest point
  // so far. With waypoints (0,0), (100,0), (100,100) as x and z, a vehicle at (103,40) is 40.1 m
  // from the first segment but 3 m from the second, at t = 0.4, so the result is 100 + 40 = 140.
  float best = 1e30f, bestS = 0, s = 0;
  for (size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
    const engine::Vector3 a = route.WorldWaypoint(i), b = route.WorldWaypoint(i + 1);
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz, len = std::sqrt(len2);
    // Clamping keeps the nearest point on the segment itself, not on its extension; two waypoints
    // at the same spot would otherwise divide by zero.
    const float t = len2 > 0 ? std::clamp(((at.x - a.x) * dx + (at.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    const float d = std::hypot(a.x + dx * t - at.x, a.z + dz * t - at.z);
    if (d < best) {
      best = d;
      bestS = s + t * len;
    }
    s += len;
  }
  return bestS;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 3) return Usage();
  const int level = std::atoi(args[0].c_str());
  const float leaveAt = std::strtof(args[1].c_str(), nullptr);
  const std::string prefix = args[2];
  int view = 0, width = 1280, height = 720;
  std::vector<Step> steps;
  std::vector<float> shots;
  std::filesystem::path assets = "assets";
  for (size_t i = 3; i + 1 < args.size(); i += 2) {
    const std::string& v = args[i + 1];
    if (args[i] == "--view") {
      view = std::atoi(v.c_str());
    } else if (args[i] == "--keys") {
      if (!ParseKeys(v, steps)) return Usage();
    } else if (args[i] == "--shots") {
      // strtof stops at the comma, so the list needs no cutting up: for "0,1.5,3" p goes 0, 2, 6.
      for (size_t p = 0; p <= v.size();) {
        shots.push_back(std::strtof(v.c_str() + p, nullptr));
        const size_t comma = v.find(',', p);
        if (comma == std::string::npos) break;
        p = comma + 1;
      }
    } else if (args[i] == "--size") {
      if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) return Usage();
    } else if (args[i] == "--assets") {
      assets = v;
    } else {
      return Usage();
    }
  }
  if (level < 1 || level > GameManager::kLevelCount) return Usage();
  if (shots.empty()) shots.push_back(0);

  RegisterAllTypes();
  engine::SceneManager::SetAssetsFolder(assets);
  engine::SceneManager::SetScenesFolder(assets / "scenes");
  // The level, vehicle and view have to be in the store before the Game scene loads further down.
  engine::ScopedPlayerStore store;
  store.Store().SetInt(PrefsKeys::Level, level);
  store.Store().SetInt(PrefsKeys::Vehicles, 1);
  store.Store().SetInt(PrefsKeys::CameraView, view);
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / kFps));
  engine::SetUpEngine(engine);
  engine::OffscreenRenderer offscreen(width, height);
  if (!offscreen.error().empty()) {
    std::fprintf(stderr, "levelshot: %s\n", offscreen.error().c_str());
    return 1;
  }
  if (const engine::Status loaded = engine::SceneManager::LoadSceneNow("Game"); !loaded) {
    std::fprintf(stderr, "levelshot: %s\n", loaded.error().c_str());
    return 1;
  }
  engine.RunFrames(1);
  GameManager* game = GameManager::instance.Get();
  engine::GameObject* car = game ? game->selectedVehicle.Get() : nullptr;
  const LevelRoute* route =
      game && game->Levels[level - 1] ? game->Levels[level - 1]->GetComponent<LevelRoute>() : nullptr;
  // Steering always aims at waypoint segment + 1, which needs at least two waypoints.
  if (!car || !route || route->waypoints.size() < 2) {
    std::fprintf(stderr, "levelshot: level %d has no vehicle or route\n", level);
    return 1;
  }
  const auto* drive = car->GetComponent<engine::Vehicle>();
  float travelled = 0;
  size_t segment = 0;
  // Frame at which the vehicle passed leaveAt; -1 while it is still on its way there. Script and
  // picture times count from it.
  int leftAt = -1;
  size_t shot = 0;
  bool over = false;
  Hold(KeyCode::UpArrow, true);
  // Ends once every picture is taken, or after ten simulated minutes if the vehicle never gets far
  // enough.
  for (int frame = 0; frame < kFps * 600 && shot < shots.size(); ++frame) {
    const engine::Vector3 at = car->transform().position();
    // Measured afresh from the position, so weaving across the road adds nothing to the distance.
    travelled = AlongRoute(*route, at);
    if (leftAt < 0 && travelled >= leaveAt) {
      leftAt = frame;
      std::printf("levelshot: at %.0f m along, %.0f km/h\n", travelled, drive->speed() * 3.6f);
    }
    if (leftAt < 0 || steps.empty()) {  // the road's next point a little ahead, as a player on the arrows
      // Skips waypoints closer than a reach that grows with speed, 6 + 0.6 * 20 = 18 m at 20 m/s,
      // so that fast driving looks further ahead. The segment only moves forward, and the loop
      // stops while segment + 1 is still the last waypoint.
      while (segment + 2 < route->waypoints.size()) {
        const engine::Vector3 next = route->WorldWaypoint(segment + 1);
        if (std::hypot(next.x - at.x, next.z - at.z) >= 6 + 0.6f * drive->speed()) break;
        ++segment;
      }
      // In the vehicle's own space the angle comes out positive to the right: a point 1 m right
      // and 10 m ahead gives 5.7 degrees and presses the right arrow. Within 4 degrees either way
      // both arrows are released, which keeps the steering from flickering on a straight.
      const engine::Vector3 local = car->transform().InverseTransformPoint(route->WorldWaypoint(segment + 1));
      const float turn = std::atan2(local.x, local.z) * 57.2957795f;
      Hold(KeyCode::LeftArrow, turn < -4);
      Hold(KeyCode::RightArrow, turn > 4);
    }
    if (leftAt >= 0) {
      const float t = static_cast<float>(frame - leftAt) / kFps;
      float until = 0;
      Step now;
      // until adds up the step lengths, so the first step whose end lies after t is the current
      // one: with U:1,UR:0.5 at t = 1.2 the sums are 1 and 1.5, which picks UR.
      for (const Step& s : steps) {
        until += s.seconds;
        if (t < until) {
          now = s;
          break;
        }
      }
      // Past the script's end the last step stays held, so later pictures still show a driven
      // vehicle.
      if (t >= until && !steps.empty()) now = steps.back();
      if (!steps.empty()) {
        Hold(KeyCode::UpArrow, now.up);
        Hold(KeyCode::DownArrow, now.down);
        Hold(KeyCode::LeftArrow, now.left);
        Hold(KeyCode::RightArrow, now.right);
      }
      // Half a frame of slack picks the nearest frame and absorbs rounding: a picture asked for at
      // 0.49 s is taken at frame 29 (0.483 s), not frame 30. One picture at most is taken per
      // frame, in the order given, so times should ascend.
      if (t + 0.5f / kFps >= shots[shot]) {
        // The name carries tenths of a second: 1.5 becomes prefix-15.png.
        const std::string file =
            prefix + "-" + std::to_string(static_cast<int>(std::lround(shots[shot] * 10))) + ".png";
        // Drawn before the next RunFrames, so the picture matches the position printed with it.
        const engine::Status saved = engine::SavePng(offscreen.RenderFrame(), file);
        std::printf("levelshot: %s at %.1f s, %.0f km/h, (%.1f, %.1f, %.1f)%s\n", file.c_str(), shots[shot],
                    drive->speed() * 3.6f, at.x, at.y, at.z, saved ? "" : " (not saved)");
        ++shot;
      }
    }
    engine.RunFrames(1);
    // Reported once, and the run goes on, so the remaining pictures are still taken.
    if (!over && game->gameOverPanel && game->gameOverPanel->activeInHierarchy()) {
      over = true;
      std::printf("levelshot: game over %.1f s after %.0f m\n", static_cast<float>(frame - leftAt) / kFps,
                  leaveAt);
    }
  }
  Input::Reset();
  return 0;
}
