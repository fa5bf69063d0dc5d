#pragma once
#include <string>

#include "tools/leveltool/BuiltLevel.h"

namespace leveltool {

// The road's surface as a glTF 2.0 file (one mesh, buffer inline): a ribbon following the
// route's centre line, lying just above the terrain's own heights so it shows the track
// without changing what the wheels roll on. Its vertex colours are the whole colour (the
// theme's road, darker in the ruts), and its verges reach past the edges onto the open ground,
// fading into the ground's own colour there.
std::string RoadGltf(const BuiltLevel& level);

}  // namespace leveltool
