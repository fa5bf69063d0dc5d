#pragma once
#include <string>

#include "tools/leveltool/HeightGrid.h"
#include "tools/leveltool/Route.h"

namespace leveltool {

// The road's surface as a glTF 2.0 file (one mesh, buffer inline): a ribbon following the
// route's centre line, lying just above the terrain's own heights so it shows the track
// without changing what the wheels roll on. Vertex colours darken the ruts and the edges.
std::string RoadGltf(const Route& route, const HeightGrid& terrain);

}  // namespace leveltool
