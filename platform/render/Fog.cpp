/*
 * Lists the fog's fields for the type builder and finds the fog in force through a fresh world
 * scan on each call.
 */
#include "platform/render/Fog.h"

#include "platform/render/WorldScan.h"

namespace engine {

void Fog::Describe(TypeBuilder<Fog>& t) {
  t.Field("color", &Fog::color)
      .Field("start", &Fog::start)
      .Field("end", &Fog::end)
      .Field("matchSky", &Fog::matchSky);
}

Fog* Fog::Main() {
  auto scan = WorldScan::Collect();
  return scan.fogs.empty() ? nullptr : scan.fogs.front();
}

}  // namespace engine
