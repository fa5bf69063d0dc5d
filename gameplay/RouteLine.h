#pragma once
#include <vector>

#include "platform/core/Math.h"

// A level's driving line as a polyline through its waypoints (world space), measured along the
// ground: where a place lies along it and what lies a given distance further on. Heights are
// carried along but distances and nearness are taken on the ground plane.
class RouteLine {
 public:
  RouteLine() = default;
  explicit RouteLine(std::vector<engine::Vector3> points);

  bool empty() const { return points_.size() < 2; }
  float length() const { return along_.empty() ? 0 : along_.back(); }
  // The point `along` metres from the start, clamped to the line.
  engine::Vector3 PointAt(float along) const;
  // The unit direction of travel on the ground at `along`.
  engine::Vector3 DirectionAt(float along) const;
  // The distance along the line of its point nearest `p` among the points between `from` and
  // `to` metres along.
  float Nearest(engine::Vector3 p, float from, float to) const;
  // Where `p` lies along the line on or after `from`: the nearest point of the first stretch
  // that passes within `reach` metres of it, else the nearest point after `from`. A line that
  // comes back near itself is so read at its first pass.
  float Locate(engine::Vector3 p, float from, float reach = 10) const;
  // The ground distance from `p` to the nearest point of the whole line.
  float DistanceFrom(engine::Vector3 p) const;

 private:
  size_t SegmentAt(float along) const;
  std::vector<engine::Vector3> points_;
  std::vector<float> along_;  // distance from the start to each point
};
