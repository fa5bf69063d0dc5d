#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "platform/vehicle/Surface.h"
#include "platform/vehicle/Vehicle.h"

namespace vehiclesheet {

// How a vehicle file drives, measured on flat, firm ground on the game's fixed 1/60 s step.
struct Handling {
  std::string name;        // the vehicle file's root object
  float mass = 0;          // kg
  float topSpeed = 0;      // km/h reached at full throttle within 60 s
  float toSixty = 0;       // seconds from rest to 60 km/h at full throttle (0: never)
  float circleRadius = 0;  // metres, full lock at a steady 20 km/h
};

struct TrialResult {
  std::optional<Handling> handling;
  std::string error;
};

// Loads the vehicle file (a scene file with the vehicle as its one root) from the assets
// folder and drives the three trials, each on a fresh vehicle.
TrialResult MeasureVehicle(const std::filesystem::path& assets, const std::string& file);

// Top speed and time to 60 km/h at full throttle on flat ground of one surface (water 0.3 m deep,
// as the fords run), with the vehicle tuned as given.
struct SurfaceRun {
  float topSpeed = 0;  // km/h within 60 s
  float toSixty = 0;   // seconds (0: never)
};
struct SurfaceResult {
  std::optional<SurfaceRun> run;
  std::string error;
};
SurfaceResult MeasureOnSurface(const std::filesystem::path& assets, const std::string& file,
                               engine::Surface surface, const engine::VehicleTuning& tuning);

// Full left (what a held Left arrow asks) with full throttle for `seconds` once the vehicle runs
// straight at `kmh` on flat road: how far its heading turned, how far its velocity swung away from
// its heading at most (a spin shows as a large angle), and how upright it stayed (the up axis'
// lowest vertical share: 1 level, 0 on its side).
struct TurnRun {
  float degrees = 0;
  float pathRadius = 0;  // metres: the path's radius over the trial's last half, from its course's turn
  float largestSideslip = 0;  // degrees
  float lowestUp = 1;
  float startKmh = 0;
  float endKmh = 0;
};
struct TurnResult {
  std::optional<TurnRun> run;
  std::string error;
};
// On another ground than the road when given, and with `throttle` of the pedal held through the turn.
TurnResult MeasureTurn(const std::filesystem::path& assets, const std::string& file, float kmh, float seconds,
                       std::optional<engine::Surface> ground = std::nullopt, float throttle = 1);

// Registers the engine types a vehicle file uses; once per process.
void RegisterTrialTypes();

}  // namespace vehiclesheet
