#pragma once
#include <vector>

#include "tools/leveltool/Geometry.h"
#include "tools/leveltool/LevelDesign.h"

namespace leveltool {

// One metre-spaced point of the track's centre line.
struct RouteSample {
  Ground position;
  Ground tangent;    // unit, in driving order
  float s = 0;       // metres from the first control point
  float height = 0;  // road surface on the centre line, features included
  float halfWidth = 5;
  float bankSlope = 0;  // rise per metre to the right
};

// Where the nearest point of the centre line is, seen from a point on the map.
struct RouteProjection {
  float s = 0;
  float lateral = 0;   // positive to the right of the driving direction
  float distance = 0;  // to the centre line
  std::size_t index = 0;
};

// A river that the track fords, from a water feature.
struct RiverCrossing {
  Ground center;          // where the road crosses
  Ground along;           // the road's direction there
  float halfLength = 10;  // half the river's width, along the road
  float span = 50;        // the river's reach to each side of the road
  float surface = 0;      // water height
  float bed = 0;          // height of the river bed away from the ford
};

// The track: the control points joined by a centripetal Catmull-Rom curve, sampled every
// metre, with heights eased between control points (no overshoot) and the design's
// banks, bumps, ramps, drops and fords applied.
class Route {
 public:
  explicit Route(const LevelDesign& design);

  float Length() const { return samples_.back().s; }
  const std::vector<RouteSample>& Samples() const { return samples_; }
  const std::vector<RiverCrossing>& Rivers() const { return rivers_; }
  // The centre line at a distance (clamped to the route).
  RouteSample At(float s) const;
  // Road surface height at a distance and sideways offset (clamped to the road's edge).
  float SurfaceAt(float s, float lateral) const;
  // Nearest centre-line point. Brute force over every segment: use ProjectNear for many points.
  RouteProjection Project(Ground p) const;
  // Nearest centre-line point within `reach` metres, through a bucket index; false if none.
  bool ProjectNear(Ground p, float reach, RouteProjection& out) const;
  // The steepest grade along the centre line, rise over run (ramps and drops excluded).
  float MaxGrade() const { return maxGrade_; }

 private:
  void BuildCentreLine(const LevelDesign& design);
  void ApplyFeatures(const LevelDesign& design);
  void BuildIndex();
  RouteProjection ProjectOnSegment(Ground p, std::size_t i) const;

  std::vector<RouteSample> samples_;
  std::vector<RiverCrossing> rivers_;
  float maxGrade_ = 0;
  // Bucket index of segments (sample i to i + 1) over the map.
  float bucketSize_ = 16;
  float originX_ = 0, originZ_ = 0;
  int bucketsX_ = 0, bucketsZ_ = 0;
  std::vector<std::vector<std::uint32_t>> buckets_;
};

}  // namespace leveltool
