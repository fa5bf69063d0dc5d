#pragma once
// How far to turn to keep to a level's road, as a player on the arrows does: towards the route's next
// point a little ahead (farther at speed). Shared by the tools that drive levels from the keyboard.
#include <cmath>
#include <cstddef>

#include "gameplay/LevelRoute.h"
#include "platform/core/GameObject.h"

// Degrees to turn right (+) or left (-) to head for the route's point ahead of `car`; `segment` is
// the route stretch the car has reached and moves on as the car does.
inline float TurnTowardsRoute(const engine::GameObject& car, const LevelRoute& route, float speed,
                              std::size_t& segment) {
  const engine::Vector3 at = car.transform().position();
  while (segment + 2 < route.waypoints.size()) {
    const engine::Vector3 next = route.WorldWaypoint(segment + 1);
    if (std::hypot(next.x - at.x, next.z - at.z) >= 6 + 0.6f * speed) break;
    ++segment;
  }
  const engine::Vector3 local = car.transform().InverseTransformPoint(route.WorldWaypoint(segment + 1));
  return std::atan2(local.x, local.z) * 57.2957795f;
}
