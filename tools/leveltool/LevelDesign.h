#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "tools/leveltool/Geometry.h"

namespace leveltool {

// One control point of the track: where it passes, the road's height there (metres
// above the map's floor) and its width.
struct RoutePoint {
  float x = 0, z = 0, y = 0;
  float width = 10;
};

// Shapes the track or the ground beside it over a stretch of the route. Distances are
// metres along the route from its first control point.
struct RouteFeature {
  enum class Kind { Bank, Bumps, Ramp, Drop, Water, Cliff };
  Kind kind = Kind::Bank;
  float from = 0, to = 0;  // Bank, Bumps, Cliff: the stretch; Ramp, Drop, Water: from = at, to = at + length
  float angle = 0;         // Bank: degrees, positive lifts the right-hand edge
  float height = 0;    // Bumps: crest height; Ramp: lip height; Drop: how far the road falls; Cliff: depth
  float spacing = 6;   // Bumps: metres crest to crest
  float depth = 0.3f;  // Water: depth of the ford on the road
  float span = 50;     // Water: how far the river runs to each side of the road
  int side = 1;        // Cliff: +1 right, -1 left
};

// A placement given either by route distance (with an optional sideways offset, positive
// to the right) or by a position on the map.
struct Placement {
  std::optional<float> at;
  float offset = 0;
  std::optional<Ground> position;
  std::optional<float> y;        // explicit height; else on the ground
  std::optional<float> heading;  // explicit heading; else along the route

  static Placement AlongRoute(float s) {
    Placement p;
    p.at = s;
    return p;
  }
};

struct Box {
  Point3 center;
  Point3 size;
  float heading = 0;
};

struct PropPlacement {
  std::string kind;
  Ground position;
  float scale = 1;
  float heading = 0;
};

struct TerrainSpec {
  float sizeX = 300, sizeZ = 300;
  int resolution = 257;    // samples per side
  float heightScale = 60;  // metres at sample value 65535
  float relief = 1;        // multiplies the theme's relief
};

struct LevelDesign {
  std::filesystem::path file;  // where it was read from, for messages
  std::string id;              // the file's stem, "Level07"
  std::string name;
  std::string theme;
  unsigned seed = 1;
  float timeLimit = 60;  // seconds
  // The best times that earn three and two stars (seconds, three <= two <= timeLimit); 0 for none.
  float threeStarTime = 0, twoStarTime = 0;
  TerrainSpec terrain;
  std::vector<RoutePoint> route;
  std::vector<RouteFeature> features;
  Placement spawn;
  std::vector<Placement> checkpoints;
  std::optional<Placement> finish;
  std::vector<Box> failureZones;
  std::vector<Placement> pickups;
  std::vector<Box> removalZones;
  std::vector<PropPlacement> props;
  float scatter = 1;  // multiplies the theme's scattered props
};

// A level design, or "FILE: reason".
using DesignResult = engine::Result<LevelDesign>;

// Reads a level design file. Any malformed or out-of-range value is refused with the
// file and the reason.
DesignResult ReadLevelDesign(const std::filesystem::path& file);
DesignResult ParseLevelDesign(const std::string& text, const std::filesystem::path& file);

}  // namespace leveltool
