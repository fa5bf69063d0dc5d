/*
 * Measures how a vehicle drives by simulating it on flat ground and reading its speed, position
 * and rotation after each frame. A Trial writes a small scene, loads it and lets the vehicle
 * settle; the Measure functions then alternate Drive, which sets the command, with Step, which
 * advances one frame, so that counting frames counts time. Each fills a result whose value is set
 * at the very end and whose error is set when the trial could not be set up. RegisterTrialTypes
 * has to run before the first of them.
 */
#include "tools/vehiclesheet/VehicleTrials.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/image/ImageAssets.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/VehicleTypes.h"

namespace vehiclesheet {
namespace {

constexpr double kStep = 1.0 / 60;
// 60 km/h in metres a second, about 16.67, since Speed() is compared with it unconverted.
constexpr float kSixty = 60 / 3.6f;
// The vehicle starts in the middle, so it has 3000 m ahead: enough for 60 s at an average of 180
// km/h.
constexpr float kGround = 6000;  // metres a side
constexpr float kFordDepth = 0.3f;

// One trial: a fresh engine, flat ground, the vehicle set down at the origin.
class Trial {
 public:
  // Any failure leaves car_ null and the reason in `error`, so callers test ok() before using
  // another method.
  Trial(const std::filesystem::path& assets, const std::string& file, std::string& error,
        std::optional<engine::GroundContact> ground = std::nullopt, engine::VehicleTuning tuning = {})
      : engine_(std::make_unique<engine::FixedStepClock>(kStep)) {
    engine::SetUpEngine(engine_);
    // A scene of its own: flat ground and the vehicle file placed on it, in a folder of its own that
    // goes once the scene is read. It is named as the test programs' scratch folders are, so that
    // one a killed run left behind is removed by the next test program.
    std::string pattern = (std::filesystem::temp_directory_path() /
                           ("offroad-vehiclesheet-" + std::to_string(::getpid()) + ".scratch-XXXXXX"))
                              .string();
    // mkdtemp replaces the Xs in place, so `pattern` holds the folder's real name afterwards.
    if (!mkdtemp(pattern.data())) {
      error = "cannot make a folder " + pattern + ": " + std::strerror(errno);
      return;
    }
    const std::filesystem::path folder = pattern;
    const nlohmann::json scene = {
        {"objects",
         nlohmann::json::array({
             // The ground's origin is its corner, where a surface map starts.
             {{"name", "Ground"},
              {"position", {-kGround / 2, -0.5, -kGround / 2}},
              {"components", nlohmann::json::array({{{"type", "BoxCollider"},
                                                     {"size", {kGround, 1, kGround}},
                                                     {"center", {kGround / 2, 0, kGround / 2}}}})}},
             {{"include", file}, {"name", "Car"}, {"position", {0, 1.5, 0}}, {"active", true}},
         })}};
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the scene is loaded.
    std::ofstream(folder / "VehicleTrial.json") << scene.dump();
    engine::SceneManager::SetAssetsFolder(assets);
    engine::SceneManager::SetScenesFolder(folder);
    const engine::Status loaded = engine::SceneManager::LoadSceneNow("VehicleTrial");
    // Removed before the result is looked at, so that a failed load leaves no folder behind
    // either.
    std::filesystem::remove_all(folder);
    if (!loaded) {
      error = loaded.error();
      return;
    }
    car_ = engine::GameObject::Find("Car");
    vehicle_ = car_ ? car_->GetComponent<engine::Vehicle>() : nullptr;
    body_ = car_ ? car_->GetComponent<engine::Rigidbody>() : nullptr;
    if (!vehicle_ || !body_) {
      error = file + ": the root has no Vehicle and Rigidbody";
      // ok() looks at car_ alone, so it is cleared although the object was found.
      car_ = nullptr;
      return;
    }
    vehicle_->readPlayerInput = false;
    vehicle_->SetTuning(tuning);
    // Four equal samples, two a side, stretched over the whole ground give one surface everywhere.
    // Without `ground` no map is added.
    if (ground) {
      auto* map = engine::GameObject::Find("Ground")->AddComponent<engine::SurfaceMap>();
      map->sizeX = map->sizeZ = kGround;
      map->SetSamples(2, 2, std::vector<std::uint16_t>(4, engine::PackGround(*ground)));
    }
    // The vehicle was placed 1.5 m up and has to land first. Tuning and surface are already set,
    // so it settles under the conditions it is measured in.
    engine_.RunFor(1.5);  // settle on the springs
  }

  bool ok() const { return car_ != nullptr; }
  engine::GameObject* car() const { return car_; }
  float Speed() const { return body_->velocity().Magnitude(); }
  float Mass() const { return body_->mass; }
  // The command's other two fields stay at zero and false. A steer of -1 is full left, 1 full
  // right.
  void Drive(float throttle, float steer) { vehicle_->SetCommand({throttle, 0, steer, false}); }
  void Step() { engine_.RunFrames(1); }

 private:
  engine::Engine engine_;
  engine::GameObject* car_ = nullptr;
  engine::Vehicle* vehicle_ = nullptr;
  engine::Rigidbody* body_ = nullptr;
};

}  // namespace

void RegisterTrialTypes() {
  // Nobody hears a trial: its vehicles' sounds play on SDL's silent driver unless one is named.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::RegisterAudioTypes();
  engine::RegisterImageAssetLoaders();
  engine::RegisterPhysicsTypes();
  engine::RegisterRenderTypes();
  engine::RegisterVehicleTypes();
}

// Two trials give the figures: a straight run for mass, top speed and time to 60 km/h, then a
// circle. Each has its own block, so the first engine is destroyed before the second is built.
TrialResult MeasureVehicle(const std::filesystem::path& assets, const std::string& file) {
  TrialResult result;
  Handling h;
  {
    Trial run(assets, file, result.error);
    if (!run.ok()) return result;
    std::ifstream in(assets / file);
    // Read from the vehicle file because the trial's scene names the object "Car". A root without
    // a name goes by its file path.
    h.name = nlohmann::json::parse(in, nullptr, false)
                 .value("objects", nlohmann::json::array())
                 .at(0)
                 .value("name", file);
    h.mass = run.Mass();
    run.Drive(1, 0);
    // 3600 frames are 60 s. Counting from 1 makes frame * kStep the time after the step: frame 480
    // is 8 s.
    for (int frame = 1; frame <= 60 * 60; ++frame) {
      run.Step();
      const float v = run.Speed();
      // Zero means not reached yet, so only the first crossing is kept.
      if (h.toSixty == 0 && v >= kSixty) h.toSixty = static_cast<float>(frame * kStep);
      h.topSpeed = std::max(h.topSpeed, v * 3.6f);
    }
  }
  {
    Trial run(assets, file, result.error);
    if (!run.ok()) return result;
    // Hold about 20 km/h at full lock, then read the circle the chassis draws.
    std::vector<engine::Vector3> path;
    for (int frame = 0; frame < 60 * 40; ++frame) {
      const float v = run.Speed() * 3.6f;
      // Throttle follows the shortfall: full below about 13 km/h, 0.3 at 18, none from 20 up.
      run.Drive(std::clamp((20 - v) * 0.15f, 0.0f, 1.0f), 1);
      run.Step();
      // The first 20 s go to reaching a steady circle; the last 20 s are recorded.
      if (frame >= 60 * 20) path.push_back(run.car()->transform().position());
    }
    // The mean of the positions serves as the centre because the path goes round several times: 20
    // s near 20 km/h is about 111 m, almost three laps of a circle of 6 m radius.
    engine::Vector3 centre;
    for (const auto& p : path) centre = centre + p * (1.0f / static_cast<float>(path.size()));
    float radius = 0;
    for (const auto& p : path)
      radius += std::hypot(p.x - centre.x, p.z - centre.z) / static_cast<float>(path.size());
    h.circleRadius = radius;
  }
  result.handling = h;
  return result;
}

SurfaceResult MeasureOnSurface(const std::filesystem::path& assets, const std::string& file,
                               engine::Surface surface, const engine::VehicleTuning& tuning) {
  SurfaceResult result;
  // Water alone is given a depth; the other surfaces lie at zero.
  engine::GroundContact ground{surface, surface == engine::Surface::Water ? kFordDepth : 0.0f};
  Trial run(assets, file, result.error, ground, tuning);
  if (!run.ok()) return result;
  SurfaceRun r;
  run.Drive(1, 0);
  for (int frame = 1; frame <= 60 * 60; ++frame) {
    run.Step();
    const float v = run.Speed();
    if (r.toSixty == 0 && v >= kSixty) r.toSixty = static_cast<float>(frame * kStep);
    r.topSpeed = std::max(r.topSpeed, v * 3.6f);
  }
  result.run = r;
  return result;
}

// Runs up in a straight line, then holds full left for `seconds`, adding up the changes of heading
// and course frame by frame.
TurnResult MeasureTurn(const std::filesystem::path& assets, const std::string& file, float kmh, float seconds,
                       std::optional<engine::Surface> ground, float throttle) {
  TurnResult result;
  Trial run(assets, file, result.error,
            ground ? std::optional<engine::GroundContact>(engine::GroundContact{*ground, 0}) : std::nullopt);
  if (!run.ok()) return result;
  // Degrees from +z towards +x: 0 along z, 90 along x. A left turn therefore lowers the heading.
  auto heading = [&](engine::Vector3 d) { return std::atan2(d.x, d.z) * 57.2957795f; };
  auto forward = [&] { return run.car()->transform().rotation() * engine::Vector3{0, 0, 1}; };
  // Up to speed in a straight line.
  for (int frame = 0; frame < 60 * 60 && run.Speed() * 3.6f < kmh; ++frame) {
    run.Drive(1, 0);
    run.Step();
  }
  TurnRun r;
  r.startKmh = run.Speed() * 3.6f;
  float previous = heading(forward());
  // Rounded, since the division may land just under a whole number and truncation would lose a
  // frame.
  const long frames = std::lround(seconds / kStep);
  float course = 0, travelled = 0, lastCourse = 0;
  engine::Vector3 lastAt = run.car()->transform().position();
  for (long frame = 0; frame < frames; ++frame) {
    run.Drive(throttle, -1);
    run.Step();
    const engine::Vector3 at = run.car()->transform().position();
    const float courseNow = heading(at - lastAt);
    // The first half, while the vehicle is still swinging into the turn, stays out of the radius.
    // Frame 0 has no earlier course to compare with, which matters when `frames` is 1.
    if (frame > 0 && frame >= frames / 2) {
      // Wraps the difference into -180 to 180: from 179 to -179 is -358, plus 540 is 182, less 180
      // is a change of 2 degrees.
      course += std::fabs(std::fmod(courseNow - lastCourse + 540.0f, 360.0f) - 180);
      travelled += std::hypot(at.x - lastAt.x, at.z - lastAt.z);
    }
    lastCourse = courseNow;
    lastAt = at;
    const float now = heading(forward());
    // Summed in small steps, so a turn of more than a full circle keeps counting instead of
    // wrapping.
    r.degrees -= std::fmod(now - previous + 540.0f, 360.0f) - 180;  // turning left counts up
    previous = now;
    const engine::Vector3 v = run.car()->GetComponent<engine::Rigidbody>()->velocity();
    // Below 3 m/s the direction of the velocity says little, so a nearly stopped vehicle does not
    // count as sliding.
    if (std::hypot(v.x, v.z) > 3)
      r.largestSideslip =
          std::max(r.largestSideslip, std::fabs(std::fmod(heading(v) - now + 540.0f, 360.0f) - 180));
    // The height of the rotated up axis is the cosine of the tilt: 0.5 at 60 degrees.
    r.lowestUp = std::min(r.lowestUp, (run.car()->transform().rotation() * engine::Vector3{0, 1, 0}).y);
  }
  r.endKmh = run.Speed() * 3.6f;
  // Arc length over angle in radians: 30 m while the course turns 90 degrees is a radius of about
  // 19 m. A course that never changed gives 0.
  r.pathRadius = course > 0 ? travelled / (course / 57.2957795f) : 0;
  result.run = r;
  return result;
}

}  // namespace vehiclesheet
