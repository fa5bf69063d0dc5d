#pragma once
#include <string>
#include <vector>

#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/LevelDesign.h"
#include "tools/leveltool/Route.h"
#include "tools/leveltool/Theme.h"

namespace leveltool {

// The spawn marker sits this far above the road so the vehicle settles onto its wheels.
inline constexpr float kSpawnLift = 1.0f;
// The finish gate stands on the finish line; the finish zone, which stops the vehicle and ends
// the level, begins kFinishEntry past it (at speed a vehicle stops with its middle about level with
// the gate, slowly with its nose through it) and runs kFinishLength on along the road.
inline constexpr float kFinishEntry = 0;
inline constexpr float kFinishLength = 12;
// A spawn higher than this above the ground drops the vehicle from the air.
inline constexpr float kSpawnMaxAboveGround = 2.5f;

// A gate across the road: a checkpoint or the finish.
struct Gate {
  Point3 position;      // on the road's centre line, at road height
  float heading = 0;    // the driving direction there
  float s = 0;          // metres along the route
  float lateral = 0;    // how far the gate's centre is from the centre line
  float distance = 0;   // from the centre line
  float halfWidth = 5;  // of the road there
};

struct Zone {
  Box box;
  std::string label;  // "failure zone 2", "river at 340 m", ...
  std::string kind;   // the scene's name for it: "DeepWater", "Ravine", "WorldFloor"; empty for the design's
};

struct PlacedProp {
  std::string kind;
  Point3 position;
  float scale = 1;
  float heading = 0;
  float radius = 1;  // footprint, scaled
  float height = 2;  // scaled
  Rgb colour;
  bool designed = false;  // placed by the design rather than scattered
};

struct PlacedPickup {
  Point3 position;
  float heading = 0;
};

struct Water {
  Point3 center;      // at the surface
  float heading = 0;  // the road's direction across it
  float length = 20;  // along the road
  float span = 100;   // across the road
};

// Everything a level places, worked out in world coordinates from its design, its
// route and its terrain: what the checks test, the map draws and the scene holds.
struct LevelLayout {
  const Theme* theme = nullptr;
  Point3 spawn;
  float spawnHeading = 0;
  RouteProjection spawnOnRoute;
  std::vector<Gate> checkpoints;
  Gate finish;  // the finish line, where the finish gate (the chain's last) stands
  std::vector<Zone> failureZones;  // the design's, then those of rivers, ravines and the world's floor
  std::vector<Zone> removalZones;
  std::vector<PlacedPickup> pickups;
  std::vector<PlacedProp> props;
  std::vector<Water> waters;
  std::vector<Point3> waypoints;  // spawn, every checkpoint, the finish gate and the finish zone's far end, with route points between
};

LevelLayout BuildLayout(const LevelDesign& design, const Route& route, const HeightGrid& terrain);

// True when the point lies inside the box (its heading turns it about the vertical).
bool InsideBox(const Box& box, Point3 p);

}  // namespace leveltool
