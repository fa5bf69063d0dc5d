/*
 * Compares a finished layout with its route and terrain and returns one sentence for each problem
 * found, so an empty list means the checks passed. CheckLevel runs the checks in a fixed order and
 * each appends to the same vector, so an early problem does not stop the later checks. Most
 * comparisons use distance along the route (s) and distance sideways from its centre line against
 * the half width there. Checks that walk the road report the first place of each kind of trouble,
 * which keeps one long fault from filling the list.
 */
#include "tools/leveltool/LevelCheck.h"

#include <cmath>
#include <cstdio>

namespace leveltool {
namespace {

// How far the gates may sit from the road's edge, how closely they may follow each
// other and the spawn, and how much the finish must trail the last checkpoint.
constexpr float kGateSpacing = 10;
// Degrees between the spawn's heading and the road's direction, to either side.
constexpr float kSpawnHeadingTolerance = 30;
constexpr float kRoadTolerance = 0.35f;  // metres between the designed road and the heightmap
// Metres along the route, measured from a pickup forward to a checkpoint.
constexpr float kPickupClearOfGates = 15;
// Metres kept free between the road's edge and the border of the map.
constexpr float kMapMargin = 2;
// The finish zone lies on the road after the finish line.
constexpr float kFinishRoadAfter = kFinishEntry + kFinishLength;

// The values are passed as doubles, so a pattern may hold only floating-point conversions: whole
// numbers are printed with %.0f, and names are joined on outside. Text beyond 255 characters is
// cut off by snprintf. Arguments the pattern does not use are ignored.
std::string Format(const char* pattern, double a = 0, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof text, pattern, a, b, c);
  return text;
}

// Widens each ramp and drop by 3 m at both ends: a ramp from 100 to 112 m covers the distances
// between 97 and 115 m. CheckRoad skips its height comparison there.
bool NearJumpOrDrop(const LevelDesign& design, float s) {
  for (const RouteFeature& f : design.features)
    if ((f.kind == RouteFeature::Kind::Ramp || f.kind == RouteFeature::Kind::Drop) && s > f.from - 3 &&
        s < f.to + 3)
      return true;
  return false;
}

void CheckSpawn(const Route& route, const HeightGrid& terrain, const LevelLayout& layout,
                std::vector<std::string>& problems) {
  const float ground = terrain.HeightAt(layout.spawn.x, layout.spawn.z);
  // Heights from 0 up to kSpawnMaxAboveGround pass; a negative value means the spawn lies below
  // the terrain.
  const float above = layout.spawn.y - ground;
  if (above > kSpawnMaxAboveGround)
    problems.push_back(
        Format("the spawn is %.1f m above the ground (at most %.1f m): the vehicle would drop from the air",
               above, kSpawnMaxAboveGround));
  else if (above < 0)
    problems.push_back(Format("the spawn is %.1f m under the ground", -above));
  // The half width is taken at the spawn's own distance, since the road's width can change along
  // the route.
  const RouteSample c = route.At(layout.spawnOnRoute.s);
  if (layout.spawnOnRoute.distance > c.halfWidth)
    problems.push_back(
        Format("the spawn is %.1f m from the route's centre line, off the road (%.1f m to each side)",
               layout.spawnOnRoute.distance, c.halfWidth));
  const float turn = HeadingDifference(layout.spawnHeading, HeadingOf(c.tangent));
  if (turn > kSpawnHeadingTolerance)
    problems.push_back(Format("the spawn faces %.0f degrees away from the route's direction (at most %.0f)",
                              turn, kSpawnHeadingTolerance));
}

void CheckGates(const Route& route, const LevelLayout& layout, std::vector<std::string>& problems) {
  // The spawn counts as the gate before the first: with the spawn at 8 m, checkpoint 1 must lie at
  // 18 m or later.
  float previous = layout.spawnOnRoute.s;
  for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
    const Gate& g = layout.checkpoints[i];
    const double n = static_cast<double>(i + 1);
    if (g.distance > g.halfWidth)
      problems.push_back(
          Format("checkpoint %.0f is %.1f m from the route's centre line, off the road (%.1f m to each side)",
                 n, g.distance, g.halfWidth));
    // Being ahead is not enough, the full spacing is needed: a gate at 105 m after one at 100 m is
    // reported because 105 is less than 110.
    if (g.s < previous + kGateSpacing)
      problems.push_back(
          i == 0 ? Format("checkpoint 1 (at %.0f m) is not ahead of the spawn (at %.0f m) along the route",
                          g.s, previous)
                 : Format("checkpoint %.0f (at %.0f m) is not after checkpoint %.0f along the route", n, g.s,
                          n - 1) +
                       Format(" (at %.0f m)", previous));
    // Keeps the furthest distance so far, so a misplaced gate does not lower the bar. With gates
    // at 100, 60 and 120 m only the second is reported, and the third is still measured from 100.
    previous = std::max(previous, g.s);
  }
  const Gate& f = layout.finish;
  if (f.distance > f.halfWidth)
    problems.push_back(
        Format("the finish is %.1f m from the route's centre line, off the road (%.1f m to each side)",
               f.distance, f.halfWidth));
  if (f.s + kFinishRoadAfter > route.Length())
    problems.push_back(Format("the finish (at %.0f m) needs %.0f m of road after it, where its zone lies",
                              f.s, kFinishRoadAfter));
  // Here previous is the furthest of the spawn and the checkpoints, not simply the last one in the
  // list.
  if (f.s < previous + kGateSpacing)
    problems.push_back(
        layout.checkpoints.empty()
            ? Format("the finish (at %.0f m) is not ahead of the spawn (at %.0f m)", f.s, previous)
            : Format("the finish (at %.0f m) is not after the last checkpoint (at %.0f m)", f.s, previous));
}

void CheckRoad(const LevelDesign& design, const Route& route, const HeightGrid& terrain,
               std::vector<std::string>& problems) {
  // One flag for each kind of problem, set at its first report so that the following samples do
  // not repeat it.
  bool leaves = false, range = false, cut = false;
  for (const RouteSample& c : route.Samples()) {
    if (!leaves && (c.position.x < kMapMargin + c.halfWidth || c.position.z < kMapMargin + c.halfWidth ||
                    c.position.x > terrain.SizeX() - kMapMargin - c.halfWidth ||
                    c.position.z > terrain.SizeZ() - kMapMargin - c.halfWidth)) {
      problems.push_back(
          Format("the road runs off the map at %.0f m (%.0f, %.0f)", c.s, c.position.x, c.position.z));
      leaves = true;
    }
    // Banking raises one edge and lowers the other by the slope times the half width. At height 10
    // with slope 0.1 and half width 5 the edges lie at 9.5 and 10.5 m, and both must fit the
    // terrain's range.
    const float low = c.height - std::fabs(c.bankSlope) * c.halfWidth;
    const float high = c.height + std::fabs(c.bankSlope) * c.halfWidth;
    if (!range && (low < 0.5f || high > terrain.HeightScale() - 0.5f)) {
      problems.push_back(Format("the road at %.0f m is %.1f m high, outside the terrain's 0.5 to %.1f m", c.s,
                                c.height, terrain.HeightScale() - 0.5));
      range = true;
    }
    // HeightAt clamps to the map's edges, so once the road has left the map this comparison is
    // dropped for the rest of the route.
    if (!cut && !leaves && !NearJumpOrDrop(design, c.s)) {
      // Positive where the terrain stands above the designed road, negative where it has been cut
      // below it.
      const float off = terrain.HeightAt(c.position.x, c.position.z) - c.height;
      if (std::fabs(off) > kRoadTolerance) {
        problems.push_back(
            Format("the road at %.0f m is %.1f m off its height in the terrain: another stretch of the "
                   "route crosses it at another height",
                   c.s, off));
        cut = true;
      }
    }
  }
}

// The sharpest the road may turn: degrees between two chords of 2.5 m (the route eases out its
// hairpins to 20; a design whose control points cannot be eased that far is refused).
constexpr float kMaxRoadTurn = 22;
constexpr float kTurnChord = 2.5f;

void CheckTurns(const Route& route, std::vector<std::string>& problems) {
  // Starts and stops one chord short of the route's ends so that all three points lie on it; a
  // route shorter than two chords is not tested. Steps of 0.5 m make the chords overlap, so a
  // sharp corner is not passed over between two tests.
  for (float s = kTurnChord; s + kTurnChord <= route.Length(); s += 0.5f) {
    const Ground a = route.At(s - kTurnChord).position, b = route.At(s).position, c = route.At(s + kTurnChord).position;
    const Ground in = (b - a).Normalized(), out = (c - b).Normalized();
    // The cross product's size and the dot product give an angle from 0 to 180 degrees, the same
    // for left and right turns. Directions (1, 0) and (0, 1) give 1 and 0, hence 90 degrees.
    const float turn = std::atan2(std::fabs(Cross(in, out)), Dot(in, out)) * 180.0f / kPi;
    if (turn > kMaxRoadTurn) {
      problems.push_back(Format("the road turns %.0f degrees between two chords of 2.5 m at %.0f m (at most %.0f)",
                                turn, s, kMaxRoadTurn));
      return;
    }
  }
}

void CheckZones(const Route& route, const LevelLayout& layout, std::vector<std::string>& problems) {
  // Goes through the designed zones as well as those the layout added for rivers, ravines and the
  // world's floor. Each is reported once, at the first sample it touches.
  for (const Zone& zone : layout.failureZones) {
    bool hit = false;
    for (const RouteSample& c : route.Samples()) {
      // Tests points 1 m apart across the road, starting at its left edge: a half width of 5 gives
      // 11 points from -5 to 5.
      for (float lateral = -c.halfWidth; lateral <= c.halfWidth && !hit; lateral += 1) {
        // Lateral distances are positive to the right, hence the minus sign on the left-hand
        // vector.
        const Ground at = c.position + c.tangent.Left() * (-lateral);
        const float surface = route.SurfaceAt(c.s, lateral);
        // Heights are measured up from the road's surface, so a box that lies wholly beneath the
        // road is not reported.
        for (float up : {0.2f, 1.5f, 3.0f})
          if (InsideBox(zone.box, {at.x, surface + up, at.z})) hit = true;
      }
      if (hit) {
        problems.push_back(zone.label +
                           Format(" covers the road at %.0f m: failure zones must lie off the route", c.s));
        break;
      }
    }
  }
}

void CheckPickupsAndProps(const Route& route, const LevelLayout& layout, std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < layout.pickups.size(); ++i) {
    const PlacedPickup& p = layout.pickups[i];
    const double n = static_cast<double>(i + 1);
    for (const Zone& zone : layout.removalZones)
      if (InsideBox(zone.box, p.position))
        problems.push_back(Format("pickup %.0f starts inside ", n) + zone.label);
    const float s = route.Project({p.position.x, p.position.z}).s;
    for (std::size_t k = 0; k < layout.checkpoints.size(); ++k) {
      const float ahead = layout.checkpoints[k].s - s;
      // The window reaches 2 m past the gate as well: for a checkpoint at 200 m, pickups between
      // 185 and 202 m are reported.
      if (ahead > -2 && ahead < kPickupClearOfGates)
        problems.push_back(
            Format("pickup %.0f is %.0f m before checkpoint %.0f: pushed into it, it would pass it", n, ahead,
                   static_cast<double>(k + 1)));
    }
  }
  for (std::size_t i = 0; i < layout.props.size(); ++i) {
    const PlacedProp& p = layout.props[i];
    // Scattered props and bend markers are skipped, as the layout already sets them off the road
    // when it places them.
    if (!p.designed) continue;
    const RouteProjection on = route.Project({p.position.x, p.position.z});
    // Free ground between the prop's rim and the road's edge: 8 m from the centre line with radius
    // 1.5 and half width 5 leaves 1.5 m. Touching the edge exactly is allowed.
    const float clear = on.distance - p.radius - route.At(on.s).halfWidth;
    if (clear < 0)
      problems.push_back(Format("prop %.0f (", static_cast<double>(i + 1)) + p.kind +
                         Format(") stands on the road at %.0f m", on.s));
  }
}

}  // namespace

std::vector<std::string> CheckLevel(const LevelDesign& design, const Route& route, const HeightGrid& terrain,
                                    const LevelLayout& layout) {
  std::vector<std::string> problems;
  CheckSpawn(route, terrain, layout, problems);
  CheckGates(route, layout, problems);
  CheckRoad(design, route, terrain, problems);
  CheckTurns(route, problems);
  CheckZones(route, layout, problems);
  CheckPickupsAndProps(route, layout, problems);
  return problems;
}

}  // namespace leveltool
