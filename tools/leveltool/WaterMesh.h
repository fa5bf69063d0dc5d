#pragma once
#include <string>

#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/Theme.h"

namespace leveltool {

// How the water of a river looks where it stands `depth` metres over the ground, `onRoad` (0 to 1)
// as far as the point lies on the road: drawn unlit (it shows the sky, not the sun on the land),
// the theme's water tinted by the sky, and as opaque as it is deep, nearly solid and a shade
// darker from a third of a metre down. On the road (a ford) it stays a film the road shows through;
// the shore fades out where the ground rises through the surface.
struct WaterLook {
  Rgb colour;
  float alpha = 0;
};
WaterLook WaterAt(const Theme& theme, float depth, float onRoad);

// The opacity at which water reads as water a vehicle cannot drive through.
inline constexpr float kDeepWaterAlpha = 0.75f;

// River `index`'s surface as a glTF 2.0 mesh about its centre at the water's height (where the
// scene places it, so that a river out of view is not drawn): a grid over the river's reach and
// its banks, coloured and faded by the depth under each vertex (WaterAt), with the cells that
// lie wholly under the ground left out.
std::string WaterGltf(const BuiltLevel& level, std::size_t index);

}  // namespace leveltool
