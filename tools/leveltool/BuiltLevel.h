#pragma once
#include <memory>

#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/LevelDesign.h"
#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/Route.h"

namespace leveltool {

// A design worked out: its route, its terrain and where everything stands.
struct BuiltLevel {
  LevelDesign design;
  Route route;
  HeightGrid terrain;
  LevelLayout layout;
};

// Works a design out (the design must have passed ReadLevelDesign).
std::unique_ptr<BuiltLevel> BuildLevel(LevelDesign design);

}  // namespace leveltool
