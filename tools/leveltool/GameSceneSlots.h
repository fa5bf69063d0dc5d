#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/leveltool/BuiltLevel.h"

namespace leveltool {

// The level's number from its id: "Level07" is 7; 0 when the id is not "Level" and a number.
int LevelNumber(const std::string& id);

// Puts a level into the Game scene's slots for its number: the level slot Levels/LevelN
// becomes an inactive include of the level's file, SpawnPoints/SpawnN takes the spawn's
// position and heading, and entry N-1 of the controller's timerText takes the time limit.
// Returns an empty string, or why the scene has no such slots (nothing is changed then).
std::string FillGameSceneSlots(nlohmann::json& scene, const BuiltLevel& level, const std::string& levelFile);

}  // namespace leveltool
