/*
 * Measures a polyline by running ground distance: the constructor stores each point's distance
 * from the start, and the other methods work in that one coordinate. SegmentAt turns a distance
 * into a segment, PointAt interpolates inside it, and Nearest projects a place back to a distance.
 * Locate and DistanceFrom are built on Nearest and PointAt.
 */
#include "gameplay/RouteLine.h"

#include <algorithm>
#include <cmath>

namespace {

float Flat(engine::Vector3 a, engine::Vector3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

// Where along segment a-b (0..1) the point nearest p lies, on the ground plane.
float Fraction(engine::Vector3 a, engine::Vector3 b, engine::Vector3 p) {
  const float dx = b.x - a.x, dz = b.z - a.z, length2 = dx * dx + dz * dz;
  // Both ends coincide on the ground, so the division below would be by zero.
  if (length2 <= 0) return 0;
  return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
}

}  // namespace

// Keeps along_ the same size as points_ and never decreasing, which the binary search in SegmentAt
// relies on.
RouteLine::RouteLine(std::vector<engine::Vector3> points) : points_(std::move(points)) {
  float total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += Flat(points_[i - 1], points_[i]);
    along_.push_back(total);
  }
}

// Needs at least two points, so callers test empty() first. With along_ {0, 10, 30}, 10 gives
// segment 1, and 30 is clamped back to segment 1 as well.
size_t RouteLine::SegmentAt(float along) const {
  const auto it = std::upper_bound(along_.begin(), along_.end(), along);
  const size_t next = static_cast<size_t>(it - along_.begin());
  return std::clamp<size_t>(next, 1, points_.size() - 1) - 1;
}

engine::Vector3 RouteLine::PointAt(float along) const {
  if (points_.empty()) return {};
  if (empty()) return points_.front();
  along = std::clamp(along, 0.0f, length());
  const size_t s = SegmentAt(along);
  const float span = along_[s + 1] - along_[s];
  const float t = span > 0 ? (along - along_[s]) / span : 0;
  return points_[s] + (points_[s + 1] - points_[s]) * t;
}

engine::Vector3 RouteLine::DirectionAt(float along) const {
  if (empty()) return {0, 0, 1};
  size_t s = SegmentAt(std::clamp(along, 0.0f, length()));
  // A segment of no length has no direction: take the next one that has.
  while (s + 2 < points_.size() && Flat(points_[s], points_[s + 1]) <= 0) ++s;
  const float dx = points_[s + 1].x - points_[s].x, dz = points_[s + 1].z - points_[s].z;
  const float length = std::hypot(dx, dz);
  return length > 0 ? engine::Vector3{dx / length, 0, dz / length} : engine::Vector3{0, 0, 1};
}

float RouteLine::Nearest(engine::Vector3 p, float from, float to) const {
  if (empty()) return 0;
  from = std::clamp(from, 0.0f, length());
  to = std::clamp(to, from, length());
  float best = from, bestDistance = Flat(p, PointAt(from));
  for (size_t s = SegmentAt(from); s + 1 < points_.size() && along_[s] <= to; ++s) {
    const float a = along_[s], b = along_[s + 1];
    float at = a + (b - a) * Fraction(points_[s], points_[s + 1], p);
    // The projection may fall outside the asked range when from or to lies inside this segment.
    at = std::clamp(at, from, to);
    const float d = Flat(p, PointAt(at));
    // Strictly less, so a tie keeps the earlier place.
    if (d < bestDistance) {
      best = at;
      bestDistance = d;
    }
  }
  return best;
}

float RouteLine::Locate(engine::Vector3 p, float from, float reach) const {
  if (empty()) return 0;
  from = std::clamp(from, 0.0f, length());
  for (size_t s = SegmentAt(from); s + 1 < points_.size(); ++s) {
    const float a = std::max(from, along_[s]), b = along_[s + 1];
    const float at = Nearest(p, a, b);
    if (Flat(p, PointAt(at)) > reach) continue;
    // Within reach: follow the line on while it keeps closing in.
    return Nearest(p, at, at + 4 * reach);
  }
  return Nearest(p, from, length());
}

float RouteLine::DistanceFrom(engine::Vector3 p) const { return Flat(p, PointAt(Nearest(p, 0, length()))); }
