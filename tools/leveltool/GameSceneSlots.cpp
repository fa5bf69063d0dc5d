/*
 * Enters a built level into the scene's JSON. The number in the level's id selects a level slot, a
 * spawn point and a timer entry, and the helpers return pointers into the scene, so writing
 * through them edits it in place. All three are found and checked before the first write, which is
 * why an error leaves the scene as it was.
 */
#include "tools/leveltool/GameSceneSlots.h"

#include <cmath>

namespace leveltool {
namespace {

using nlohmann::json;

json* Child(json& parent, const std::string& name) {
  if (!parent.contains("children") || !parent["children"].is_array()) return nullptr;
  for (json& c : parent["children"])
    if (c.is_object() && c.value("name", "") == name) return &c;
  return nullptr;
}

json* Root(json& scene, const std::string& name) {
  if (!scene.contains("objects") || !scene["objects"].is_array()) return nullptr;
  for (json& o : scene["objects"])
    if (o.is_object() && o.value("name", "") == name) return &o;
  return nullptr;
}

// Indexes "objects" without a check, so it must run after Root has found something in the same
// scene.
json* Controller(json& scene) {
  for (json& o : scene["objects"]) {
    if (!o.contains("components")) continue;
    for (json& c : o["components"])
      if (c.value("type", "") == "GameManager") return &c;
  }
  return nullptr;
}

}  // namespace

int LevelNumber(const std::string& id) {
  if (id.rfind("Level", 0) != 0 || id.size() == 5) return 0;
  int n = 0;
  for (std::size_t i = 5; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    n = n * 10 + (id[i] - '0');
    // Stops long digit strings before n can overflow: "Level99999999999" ends here once n is 9999.
    // 1000 itself still passes.
    if (n > 1000) return 0;
  }
  return n;
}

std::string FillGameSceneSlots(json& scene, const BuiltLevel& level, const std::string& levelFile) {
  const int n = LevelNumber(level.design.id);
  if (n < 1) return "the design's file name must be LevelN.json to say which slot it fills";
  // Leading zeros are lost here, so the design "Level07" fills the slots "Level7" and "Spawn7".
  const std::string number = std::to_string(n);
  json* levels = Root(scene, "Levels");
  json* slot = levels ? Child(*levels, "Level" + number) : nullptr;
  if (!slot) return "the scene has no level slot Levels/Level" + number;
  json* spawns = Root(scene, "SpawnPoints");
  json* spawn = spawns ? Child(*spawns, "Spawn" + number) : nullptr;
  if (!spawn) return "the scene has no spawn point SpawnPoints/Spawn" + number;
  json* controller = Controller(scene);
  // The size is checked because entry n - 1 is written below, and indexing a JSON array past its
  // end would fill it up with nulls.
  if (!controller || !controller->contains("timerText") || !(*controller)["timerText"].is_array() ||
      (*controller)["timerText"].size() < static_cast<std::size_t>(n))
    return "the scene's GameManager has no timerText entry " + number;

  *slot = json{{"name", "Level" + number}, {"include", levelFile}, {"active", false}};
  // Keeps two decimals: 12.3456 becomes 1234.56, then 1235, then 12.35.
  auto rounded = [](float v) { return std::round(v * 100) / 100; };
  const Point3 p = level.layout.spawn;
  (*spawn)["position"] = json::array({rounded(p.x), rounded(p.y), rounded(p.z)});
  (*spawn)["rotation"] = json::array({0, rounded(level.layout.spawnHeading), 0});
  // Rounding comes before the split into minutes and seconds, so 119.6 gives 120 and [2, 0], never
  // a seconds part of 60.
  const int seconds = static_cast<int>(std::lround(level.design.timeLimit));
  (*controller)["timerText"][static_cast<std::size_t>(n - 1)] = json::array({seconds / 60, seconds % 60});
  return "";
}

}  // namespace leveltool
