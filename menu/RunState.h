#pragma once
#include <optional>

#include "platform/vehicle/SteeringMode.h"
#include "platform/vehicle/Upgrades.h"

// What a level run is about, read from the store once when the level starts (Begin, from the
// level controller's set-up) and read from here by everything in the level: the level, the
// vehicle and its garage upgrades, the steering mode and whether the best run's ghost shows. One per engine.
//
// The mode chosen during a run (the level's mode buttons, or the menu's settings) is written
// through it: kept here, handed to the driving controls, and stored under "Controls".
struct RunState {
  int level = 1;             // "Level", 1 when absent
  bool levelStored = false;  // whether an integer was stored under "Level"
  int vehicle = 1;           // "vehicles", 1 when absent
  engine::UpgradeLevels upgrades;  // the vehicle's steps, from the upgrades table
  // "Controls" as a mode: the arrows while nothing is stored yet; none for a stored text that
  // names no mode (the vehicle then steers by the arrows and no mode button lights).
  std::optional<engine::SteeringMode> steeringMode = engine::SteeringMode::Arrows;
  bool steeringModeStored = false;  // whether "Controls" held any text
  bool ghost = true;                // "Ghost": only 0 hides it

  // The current engine's run state.
  static RunState& Current();
  // Reads the run's settings from the store and hands the mode to the driving controls.
  static RunState& Begin();

  // The mode the vehicle steers by: the chosen one, or the arrows.
  engine::SteeringMode DrivingMode() const { return steeringMode.value_or(engine::SteeringMode::Arrows); }
  void SetSteeringMode(engine::SteeringMode mode);
  void SetGhost(bool shown);
};
