#pragma once
#include "platform/ui/Texture.h"
#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/LevelLayout.h"
#include "tools/leveltool/Route.h"

namespace leveltool {

// A top-down picture of a level, north (+z) up: shaded terrain in the theme's colours,
// rivers, the road, failure zones in red, removal zones outlined in violet, props,
// pickups in yellow, numbered checkpoints, the chequered finish and the spawn arrow.
// The longer side of the picture is `longSide` pixels.
engine::Texture PaintMap(const Route& route, const HeightGrid& terrain, const LevelLayout& layout,
                         int longSide = 768);

}  // namespace leveltool
