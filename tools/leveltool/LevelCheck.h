#pragma once
#include <string>
#include <vector>

#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/LevelDesign.h"
#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/Route.h"

namespace leveltool {

// What makes a level unplayable or unfair, each as one sentence naming the thing and
// the reason: a spawn in the air, under ground, off the road or facing away from it;
// checkpoints off the road or out of order; a finish before the last checkpoint; a
// failure zone over the road; a road that leaves the map, exceeds the height range or
// is cut away by another stretch of itself; pickups that would start in a removal zone
// or sit where a pushed one would pass a checkpoint; props on the road.
std::vector<std::string> CheckLevel(const LevelDesign& design, const Route& route, const HeightGrid& terrain,
                                    const LevelLayout& layout);

}  // namespace leveltool
