/*
 * Maps a stored waypoint through its object's transform; an index past the end throws
 * std::out_of_range.
 */
#include "gameplay/LevelRoute.h"

#include "platform/core/Transform.h"

void LevelRoute::Describe(engine::TypeBuilder<LevelRoute>& t) {
  t.Field("waypoints", &LevelRoute::waypoints);
}

engine::Vector3 LevelRoute::WorldWaypoint(size_t index) const {
  return transform().TransformPoint(waypoints.at(index));
}
