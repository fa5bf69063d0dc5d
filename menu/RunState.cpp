/*
 * Holds the settings of a level run and keeps them in step with the store and the driving
 * controls. Begin fills the shared object from the store; the setters then change the object and
 * the store together, so later readers need not go back to the store.
 */
#include "menu/RunState.h"

#include <string>

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/PrefsValues.h"
#include "menu/StoredUpgrades.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/DriveControls.h"

namespace {

constexpr int kGhostOff = 0;
constexpr int kGhostOn = 1;

std::optional<engine::SteeringMode> ModeNamed(const std::string& text) {
  if (text == PrefsValues::Arrows || text.empty()) return engine::SteeringMode::Arrows;
  if (text == PrefsValues::Steering) return engine::SteeringMode::Steering;
  if (text == PrefsValues::Tilt) return engine::SteeringMode::Tilt;
  // Unknown text stays distinct from empty text: it gives no mode, and DrivingMode then falls back
  // to the arrows.
  return std::nullopt;
}

std::string_view NameOf(engine::SteeringMode mode) {
  switch (mode) {
    case engine::SteeringMode::Steering: return PrefsValues::Steering;
    case engine::SteeringMode::Tilt: return PrefsValues::Tilt;
    case engine::SteeringMode::Arrows: break;
  }
  return PrefsValues::Arrows;
}

}  // namespace

RunState& RunState::Current() { return engine::Engine::CurrentPart<RunState>(); }

RunState& RunState::Begin() {
  RunState& run = Current();
  // With 5 stored, both reads give 5 and the level counts as stored; with nothing stored they give
  // 1 and 0.
  run.level = Prefs::GetInt(PrefsKeys::Level, 1);
  // Read with another default: the two differ only when no integer is stored.
  run.levelStored = Prefs::GetInt(PrefsKeys::Level, 0) == run.level;
  run.vehicle = Prefs::GetInt(PrefsKeys::Vehicles, 1);
  // Needs the vehicle read just above, as upgrades are looked up by its number.
  run.upgrades = StoredUpgrades(run.vehicle);
  const std::string controls = Prefs::GetString(PrefsKeys::Controls, "");
  run.steeringMode = ModeNamed(controls);
  run.steeringModeStored = !controls.empty();
  run.ghost = Prefs::GetInt(PrefsKeys::Ghost, kGhostOn) != kGhostOff;
  engine::DriveControls::Current().SetSteeringMode(run.DrivingMode());
  return run;
}

void RunState::SetSteeringMode(engine::SteeringMode mode) {
  steeringMode = mode;
  steeringModeStored = true;
  // The driving controls hold their own mode, so they are told directly and the change does not
  // wait for the next Begin.
  engine::DriveControls::Current().SetSteeringMode(mode);
  Prefs::SetString(PrefsKeys::Controls, NameOf(mode));
}

void RunState::SetGhost(bool shown) {
  ghost = shown;
  Prefs::SetInt(PrefsKeys::Ghost, shown ? kGhostOn : kGhostOff);
}
