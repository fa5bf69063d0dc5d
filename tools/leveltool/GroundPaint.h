#pragma once
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/Theme.h"

namespace leveltool {

// How a level's terrain is coloured: the fields its Terrain component gets, and the colour
// the game's terrain gives a point of open ground from them (height and slope, before its
// per-sample flicker and close-up detail), so that what lies on the ground (the road's
// verges) can fade into it.
struct GroundPaint {
  Rgb low, high, steep;
  Rgb patch;              // multiplies broad patches of the ground's close-up detail
  float highStart = 0.5;  // fraction of the height scale where the high colour takes over
  float slopeStart = 30;  // degrees
  float heightScale = 40;

  Rgb At(const HeightGrid& terrain, float x, float z) const;
};

GroundPaint GroundPaintFor(const BuiltLevel& level);

}  // namespace leveltool
