#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "gameplay/LevelRoute.h"
#include "platform/core/Math.h"

// A level's route walked segment by segment on the ground, written apart from the game's own
// route code so that tests do not take its word for where things lie.
class RouteWalk {
 public:
  explicit RouteWalk(const LevelRoute& route) {
    for (size_t i = 0; i < route.waypoints.size(); ++i) points_.push_back(route.WorldWaypoint(i));
  }
  // How far along the route the point nearest p lies, among the stretch up to `before` metres.
  float Along(engine::Vector3 p, float before = std::numeric_limits<float>::max()) const {
    return Foot(p, before).first;
  }
  // How far p lies from the route.
  float Off(engine::Vector3 p) const { return Foot(p, std::numeric_limits<float>::max()).second; }
  // The point s metres along and the direction of travel there.
  std::pair<engine::Vector3, engine::Vector3> At(float s) const {
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
      const engine::Vector3 a = points_[i], b = points_[i + 1];
      const float length = std::hypot(b.x - a.x, b.z - a.z);
      if (s <= length || i + 2 == points_.size()) {
        const engine::Vector3 d = (b - a) * (1 / std::max(length, 1e-3f));
        return {a + d * std::min(s, length), {d.x, 0, d.z}};
      }
      s -= length;
    }
    return {points_.back(), {0, 0, 1}};
  }

 private:
  std::pair<float, float> Foot(engine::Vector3 p, float before) const {
    float bestAlong = 0, best = std::numeric_limits<float>::max(), start = 0;
    for (size_t i = 0; i + 1 < points_.size() && start <= before; ++i) {
      const engine::Vector3 a = points_[i], b = points_[i + 1];
      const float dx = b.x - a.x, dz = b.z - a.z, length = std::hypot(dx, dz);
      if (length <= 0) continue;
      const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (length * length), 0.0f, 1.0f);
      const float d = std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
      if (d < best) {
        best = d;
        bestAlong = start + t * length;
      }
      start += length;
    }
    return {bestAlong, best};
  }
  std::vector<engine::Vector3> points_;
};
