// drivetrace: drives a level from its spawn with a set of arrow keys held, or by the arrows along
// the route as groundsweep keeps to the road, and prints four times a second the vehicle's speed,
// heading, the route's heading, how far along and how far right (+) or left (-) of the route it is,
// and what each wheel feels (ground, spring compression, sideways slip): for finding why a car
// drifts or runs wide. Environment:
//   DRIVETRACE_SHOTS=DIR   a 1280x720 picture of each second into DIR (t0.png, t1.png, ...)
//   DRIVETRACE_PAUSE=S     every S seconds Escape pauses for half a second and resumes, keys held
//   DRIVETRACE_KMH=K       with F, the gas let go above K km/h, as a player holding a pace
//   DRIVETRACE_QUIET=1     with F, only the lines where the car runs 4 m wide and the finish
//   DRIVETRACE_LEAVE=M     with F, the arrows let go from M metres along the route on
//   DRIVETRACE_SPIKES=X    each step where a wheel's slip leaps by more than X m/s from under 0.5
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRoute.h"
#include "menu/PrefsKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/image/PngEncoder.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/ScopedPlayerStore.h"
#include "platform/vehicle/Surface.h"
#include "platform/vehicle/Vehicle.h"
#include "tools/RouteArrows.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

float Yaw(const engine::Transform& t) {
  const Vector3 f = t.rotation() * Vector3{0, 0, 1};
  return std::atan2(f.x, f.z) * 57.2957795f;
}

// Signed distance from the route (+ right of it, looking along it) and how far along it.
void OffRoute(const LevelRoute& route, Vector3 p, float& along, float& side, float& routeYaw) {
  float best = 1e9f, start = 0;
  for (size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
    const Vector3 a = route.WorldWaypoint(i), b = route.WorldWaypoint(i + 1);
    const float dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz);
    if (length <= 0) continue;
    const float t = std::fmin(1, std::fmax(0, ((p.x - a.x) * dx + (p.z - a.z) * dz) / (length * length)));
    const float ex = p.x - (a.x + dx * t), ez = p.z - (a.z + dz * t);
    const float d = std::hypot(ex, ez);
    if (d < best) {
      best = d;
      along = start + t * length;
      // right of travel direction (dx,dz) is (dz,-dx)
      side = (ex * dz - ez * dx) / length;
      routeYaw = std::atan2(dx, dz) * 57.2957795f;
    }
    start += length;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: drivetrace LEVEL KEYS [SECONDS] [VEHICLE]\n"
                 "  KEYS: the arrows held, letters U D L R (e.g. U, UL), - for none; F steers by the\n"
                 "  arrows along the route (UF: with the gas). Run from the source folder (reads assets/).\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const std::string keys = argv[2];
  const float seconds = argc > 3 ? std::atof(argv[3]) : 10;
  const int vehicle = argc > 4 ? std::atoi(argv[4]) : 1;
  RegisterAllTypes();
  engine::SceneManager::SetAssetsFolder("assets");
  engine::SceneManager::SetScenesFolder("assets/scenes");
  engine::ScopedPlayerStore store;
  store.Store().SetInt(PrefsKeys::Level, level);
  store.Store().SetInt(PrefsKeys::Vehicles, vehicle);
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(engine);
  if (const engine::Status loaded = engine::SceneManager::LoadSceneNow("Game"); !loaded) {
    std::fprintf(stderr, "drivetrace: %s\n", loaded.error().c_str());
    return 1;
  }
  engine.RunFrames(1);
  GameManager* game = GameManager::instance.Get();
  engine::GameObject* car = game->selectedVehicle.Get();
  const LevelRoute* route = game->Levels[level - 1]->GetComponent<LevelRoute>();
  auto* drive = car->GetComponent<engine::Vehicle>();
  auto hold = [&](char k, KeyCode code) {
    if (keys.find(k) != std::string::npos) Input::FeedKeyDown(code);
  };
  hold('U', KeyCode::UpArrow);
  hold('D', KeyCode::DownArrow);
  hold('L', KeyCode::LeftArrow);
  hold('R', KeyCode::RightArrow);
  const Vector3 s = car->transform().position();
  std::printf("spawn (%.1f %.1f %.1f) yaw %.1f\n", s.x, s.y, s.z, Yaw(car->transform()));
  std::printf("   t   km/h    yaw  rtYaw  along   side  steer   roll  pitch | FL FR RL RR: ground, compression (m), slip (m/s)\n");
  const char* shots = std::getenv("DRIVETRACE_SHOTS");  // a folder: a picture every second
  std::unique_ptr<engine::OffscreenRenderer> offscreen;
  if (shots) {
    engine::Canvas::SetScreenSize(1280, 720);
    offscreen = std::make_unique<engine::OffscreenRenderer>(1280, 720);
  }
  bool follow = keys.find('F') != std::string::npos;
  size_t segment = 0;
  float worstSide = 0;
  bool wide = false;
  for (int frame = 0; frame <= int(seconds * 60); ++frame) {
    // DRIVETRACE_LEAVE=M: with F, the arrows let go from M metres along the route on (straight on).
    if (const char* leave = std::getenv("DRIVETRACE_LEAVE"); follow && leave) {
      float along = 0, side = 0, ryaw = 0;
      OffRoute(*route, car->transform().position(), along, side, ryaw);
      if (along >= std::atof(leave)) {
        follow = false;
        Input::FeedKeyUp(KeyCode::LeftArrow);
        Input::FeedKeyUp(KeyCode::RightArrow);
        std::printf("straight on from %.0f m at %.0f km/h\n", along, drive->speed() * 3.6f);
      }
    }
    if (follow) {  // the arrows towards the route a little ahead, as groundsweep keeps to the road
      const float turn = TurnTowardsRoute(*car, *route, drive->speed(), segment);
      turn < -4 ? Input::FeedKeyDown(KeyCode::LeftArrow) : Input::FeedKeyUp(KeyCode::LeftArrow);
      turn > 4 ? Input::FeedKeyDown(KeyCode::RightArrow) : Input::FeedKeyUp(KeyCode::RightArrow);
      // DRIVETRACE_KMH: the gas let go above this speed, as a player holding a pace
      if (const char* kmh = std::getenv("DRIVETRACE_KMH"))
        drive->speed() * 3.6f > std::atof(kmh) ? Input::FeedKeyUp(KeyCode::UpArrow) : Input::FeedKeyDown(KeyCode::UpArrow);
      float along = 0, side = 0, ryaw = 0;
      OffRoute(*route, car->transform().position(), along, side, ryaw);
      worstSide = std::max(worstSide, std::fabs(side));
      if (std::fabs(side) > 4 && !wide) {
        wide = true;
        std::printf("WIDE at %.0f m along, %.0f km/h, %.1f m off, on %s\n", along, drive->speed() * 3.6f, side,
                    engine::TraitsOf(drive->WheelGround(0).surface).name);
      }
      if (std::fabs(side) < 2) wide = false;
      if (game->levelCompletePanel && game->levelCompletePanel->activeInHierarchy()) {
        std::printf("complete at %.2f s, worst %.1f m off the route\n", frame / 60.0f, worstSide);
        break;
      }
    }
    if (offscreen && frame % 60 == 0) {
      const engine::Texture t = offscreen->RenderFrame();
      (void)engine::SavePngFile(t, std::string(shots) + "/t" + std::to_string(frame / 60) + ".png");
    }
    if (frame % 15 == 0 && !std::getenv("DRIVETRACE_QUIET")) {
      const engine::Transform& t = car->transform();
      float along = 0, side = 0, ryaw = 0;
      OffRoute(*route, t.position(), along, side, ryaw);
      const Vector3 right = t.rotation() * Vector3{1, 0, 0}, fwd = t.rotation() * Vector3{0, 0, 1};
      std::printf("%5.2f %6.1f %6.1f %6.1f %6.1f %6.2f %6.1f %6.1f %6.1f |", frame / 60.0f, drive->speed() * 3.6f,
                  Yaw(t), ryaw, along, side, drive->steerAngle(), std::asin(right.y) * 57.3f, std::asin(fwd.y) * 57.3f);
      for (int w = 0; w < 4; ++w)
        std::printf(" %s %4.2f %4.2f", drive->WheelOnGround(w) ? engine::TraitsOf(drive->WheelGround(w).surface).name : "air",
                    drive->SuspensionCompression(w), drive->WheelSlip(w));
      std::printf("\n");
    }
    // DRIVETRACE_PAUSE=N: every N seconds pause by Escape for half a second and resume, keys held.
    if (const char* every = std::getenv("DRIVETRACE_PAUSE"); every && frame > 0 && frame % int(std::atof(every) * 60) == 0) {
      for (int press = 0; press < 2; ++press) {
        Input::FeedKeyDown(KeyCode::Escape);
        engine.RunFrames(1);
        Input::FeedKeyUp(KeyCode::Escape);
        engine.RunFrames(30);
        std::printf("escape: blocked %d paused %d car active %d\n", engine::UiInput::blocked(),
                    game->pausePanel && game->pausePanel->activeInHierarchy(), car->activeInHierarchy());
      }
    }
    engine.RunFrames(1);
    // DRIVETRACE_SPIKES=X: each step where a wheel's slip leaps by more than X m/s from under 0.5.
    if (const char* spikes = std::getenv("DRIVETRACE_SPIKES")) {
      static float last[4] = {};
      for (int w = 0; w < 4; ++w) {
        const float slip = drive->WheelSlip(w);
        if (last[w] < 0.5f && slip - last[w] > std::atof(spikes))
          std::printf("spike %.3f s wheel %d: %.2f -> %.2f m/s, compression %.3f, on %s, %.0f km/h, steer %.1f\n",
                      frame / 60.0f, w, last[w], slip, drive->SuspensionCompression(w),
                      engine::TraitsOf(drive->WheelGround(w).surface).name, drive->speed() * 3.6f, drive->steerAngle());
        last[w] = slip;
      }
    }
  }
  Input::Reset();
  return 0;
}
