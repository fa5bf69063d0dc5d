#pragma once
#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/LevelDesign.h"
#include "tools/leveltool/Route.h"
#include "tools/leveltool/Theme.h"

namespace leveltool {

// Road shoulders: how far beyond the road's edge the ground eases from the road's
// height back to open ground, and the short edge kept above a cliff.
inline constexpr float kShoulder = 8;
inline constexpr float kCliffShoulder = 3;
// Ravines beside a cliff stretch: the drop starts this far outside the road's edge and
// its floor is this wide before the far side climbs back.
inline constexpr float kCliffEdge = 4;
inline constexpr float kRavineFloor = 30;

// The map's edge: the open ground rises over its last kRimWidth metres by up to kRimHeight,
// so that the map ends in a bank a driver sees and climbs rather than a crest that drops away
// into the fog; never within kRimClearOfRoad of the road's edge.
inline constexpr float kRimWidth = 36;
inline constexpr float kRimHeight = 8;
inline constexpr float kRimClearOfRoad = 14;

// The level's terrain: open ground from the theme's noise around a smooth base that
// follows the route's heights, rivers and ravines cut in, rising to a rim at the map's
// edge, and the road carved on top as a drivable track that blends into the ground over
// its shoulders. Heights come back rounded to what the 16-bit heightmap holds.
HeightGrid BuildTerrain(const LevelDesign& design, const Route& route, const Theme& theme);

// How far a point lies inside a cliff's ravine (0 outside, 1 on its floor) and the
// floor's height there.
float RavineFactor(const LevelDesign& design, const Route& route, const RouteProjection& p, float& floor);

}  // namespace leveltool
