#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/vehicle/Surface.h"
#include "tools/leveltool/BuiltLevel.h"

namespace leveltool {

// A stretch of the road whose ground is not the theme's road: mud, ice, sand, gravel, rock, scree,
// a ford.
struct SurfaceStretch {
  engine::Surface surface = engine::Surface::Road;
  float from = 0, to = 0;  // metres along the route
};

// What the ground of a level is made of, on a one-metre grid over its map (sample (col, row) at
// x = col * sizeX / (width - 1), z = row * sizeZ / (height - 1)), packed as the game's SurfaceMap
// reads it.
struct SurfaceGrid {
  int width = 0, height = 0;
  std::vector<std::uint16_t> samples;

  engine::GroundContact At(int col, int row) const {
    return engine::UnpackGround(samples[static_cast<std::size_t>(row) * width + col]);
  }
};

// Metres either side of the road that are its verge.
inline constexpr float kVergeWidth = 3;

// The road's stretches of other ground, in route order: by theme, mud before and after fords
// and in patches on mud levels, ice on the sharper bends of snow levels, sand drifts on desert
// roads, scree on steep climbs and gravel on sharp bends in the mountains and canyons (and bare
// rock on canyon roads); fords themselves as water.
std::vector<SurfaceStretch> RoadStretches(const BuiltLevel& level);

// Paints the whole map: the road (with its stretches), its verges, the theme's open ground
// with its patches, and the water of every ford with its depth.
SurfaceGrid PaintSurfaces(const BuiltLevel& level);

// The road's colour at a distance along the route: the theme's, turning to the colour of the
// ground of a stretch (mud, ice, sand, gravel, rock, scree) over its first and last metres, so the player sees it coming.
Rgb RoadColourAt(const BuiltLevel& level, const std::vector<SurfaceStretch>& stretches, float s);

// "mud 120-140 m, water 300-315 m, ..." for the level notes; "none" for a road of one ground.
std::string DescribeStretches(const std::vector<SurfaceStretch>& stretches);

}  // namespace leveltool
