#pragma once
#include "platform/vehicle/Vehicle.h"

namespace engine {

// The three parts of a vehicle the garage upgrades, each in steps 0 (stock) to kUpgradeSteps.
enum class UpgradePart { Engine, Tyres, Suspension };
inline constexpr int kUpgradeParts = 3;
inline constexpr int kUpgradeSteps = 3;

struct UpgradeLevels {
  int engine = 0, tyres = 0, suspension = 0;

  int Of(UpgradePart part) const;
  int& Of(UpgradePart part);
  bool operator==(const UpgradeLevels&) const = default;
};

// What each step does to the stock vehicle: the engine gives torque and top speed, the tyres
// grip everywhere and more on loose ground, the suspension travel and damping.
VehicleTuning TuningFor(UpgradeLevels levels);

const char* UpgradePartName(UpgradePart part);  // "engine", "tyres", "suspension"

}  // namespace engine
