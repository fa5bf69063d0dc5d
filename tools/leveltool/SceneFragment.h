#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/leveltool/BuiltLevel.h"

namespace leveltool {

// Where a level's files live inside the assets folder.
struct LevelAssetPaths {
  std::string heightmap;  // "terrain/Level07.png"
  std::string road;       // "models/Level07_road.gltf"
  std::string surfaces;   // "terrain/Level07_surface.png"
};
LevelAssetPaths AssetPathsFor(const std::string& id);
// River `index`'s water (from 0): "models/Level07_water1.gltf".
std::string WaterPathFor(const std::string& id, std::size_t index);
// How many water files a level may have; the build removes those past its rivers.
inline constexpr std::size_t kMaxRivers = 9;

// The level as a scene file with one root object (inactive), for the Game scene's level
// slot to include: its LevelRoute, terrain, road, lighting and fog, the checkpoint chain,
// the finish zone, failure and removal zones, water, pickups and props. Meshes, the
// heightmap and colliders are built by their components when the level first becomes
// active, so a scene holding every level loads quickly.
//
// The checkpoint chain ends with one more gate, the chequered finish gate on the finish line;
// the finish zone begins just past it and stops the vehicle with its nose through the gate, and
// the gate's own trigger lies beyond the zone's far end, so the level ends through the finish
// (which pays), and the last designed checkpoint does not end the level on its own.
nlohmann::json SceneFragment(const BuiltLevel& level);

}  // namespace leveltool
