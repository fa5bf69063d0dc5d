#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"

// The driving line of a level, on the level's root object: positions in driving order from
// the spawn through every checkpoint to the finish. Level files write them as world positions
// for a root placed at the origin; a root placed elsewhere carries them along, so they are
// read through the root's transform.
class LevelRoute : public engine::Component {
 public:
  std::vector<engine::Vector3> waypoints;

  static void Describe(engine::TypeBuilder<LevelRoute>& t);

  // Waypoint `index` in world space.
  engine::Vector3 WorldWaypoint(size_t index) const;
};
