/*
 * Works a level design out in order: route, then terrain, then layout, each built from the results
 * before it.
 */
#include "tools/leveltool/BuiltLevel.h"

#include "tools/leveltool/TerrainBuilder.h"

namespace leveltool {

std::unique_ptr<BuiltLevel> BuildLevel(LevelDesign design) {
  Route route(design);
  HeightGrid terrain = BuildTerrain(design, route, *FindTheme(design.theme));
  LevelLayout layout = BuildLayout(design, route, terrain);
  // Moving waits until here because the steps above still read these objects.
  return std::unique_ptr<BuiltLevel>(
      new BuiltLevel{std::move(design), std::move(route), std::move(terrain), std::move(layout)});
}

}  // namespace leveltool
