#include "platform/vehicle/Upgrades.h"

#include <algorithm>

namespace engine {
namespace {

// A step's gain on each figure.
constexpr float kPowerStep = 0.09f;      // torque
constexpr float kTopSpeedStep = 0.04f;   // top speed
constexpr float kGripStep = 0.04f;       // grip on every surface
constexpr float kLooseGripStep = 0.06f;  // again on sand, mud, snow and water
constexpr float kTravelStep = 0.08f;     // suspension travel
constexpr float kDampingStep = 0.10f;    // damping

float Steps(int level) { return static_cast<float>(std::clamp(level, 0, kUpgradeSteps)); }

}  // namespace

int UpgradeLevels::Of(UpgradePart part) const {
  return part == UpgradePart::Engine ? engine : part == UpgradePart::Tyres ? tyres : suspension;
}

int& UpgradeLevels::Of(UpgradePart part) {
  return part == UpgradePart::Engine ? engine : part == UpgradePart::Tyres ? tyres : suspension;
}

VehicleTuning TuningFor(UpgradeLevels levels) {
  VehicleTuning t;
  t.power = 1 + kPowerStep * Steps(levels.engine);
  t.topSpeed = 1 + kTopSpeedStep * Steps(levels.engine);
  t.grip = 1 + kGripStep * Steps(levels.tyres);
  t.looseGrip = 1 + kLooseGripStep * Steps(levels.tyres);
  t.travel = 1 + kTravelStep * Steps(levels.suspension);
  t.damping = 1 + kDampingStep * Steps(levels.suspension);
  return t;
}

const char* UpgradePartName(UpgradePart part) {
  return part == UpgradePart::Engine ? "engine" : part == UpgradePart::Tyres ? "tyres" : "suspension";
}

}  // namespace engine
