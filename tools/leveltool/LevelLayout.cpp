/*
 * Places what a level holds besides its terrain: spawn, gates, zones, pickups, props and the
 * waypoints of the route. BuildLayout fills one LevelLayout step by step, and later steps read
 * what earlier ones wrote, so the gates must be set before the bend markers and the waypoints.
 * Positions come from the design, from distances along the route, or from a seeded generator that
 * repeats its results for the same design. Nothing is refused here; placements are made as
 * designed, and CheckLevel judges the result.
 */
#include "tools/leveltool/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/leveltool/TerrainBuilder.h"

namespace leveltool {
namespace {

// Finishes a little before the road ends when the design names no finish.
constexpr float kDefaultFinishBeforeEnd = 15;
// The route the game reads (the HUD's arrow, putting a vehicle back, the autopilot) is a polyline
// through points on the road's centre line: 20 m apart on the straights, closer in the bends, so
// that no stretch of it turns more than kWaypointTurn degrees and it never cuts across a bend's
// inside or faces off the road.
constexpr float kWaypointSpacing = 20;
// Steps are halved from 20 to 10, 5 and then 2.5 m, where the halving ends even if the bend is
// still sharper than kWaypointTurn.
constexpr float kWaypointMinSpacing = 2.5f;
constexpr float kWaypointTurn = 8;

// Resolves either form of placement to a position, a heading and a place on the route. A distance
// along the route takes its height from the road's surface, a map position from the terrain. Both
// fill in s, the distance from the centre line and the half width, so later checks need not know
// which form was used.
Gate GateAt(const Route& route, const Placement& p, const HeightGrid& terrain) {
  Gate g;
  if (p.at) {
    const RouteSample c = route.At(*p.at);
    const Ground at = c.position + c.tangent.Left() * (-p.offset);
    g.position = {at.x, route.SurfaceAt(c.s, p.offset), at.z};
    g.heading = p.heading.value_or(HeadingOf(c.tangent));
    g.s = c.s;
    g.lateral = p.offset;
    // The unsigned distance is compared with the half width, while lateral keeps the side.
    g.distance = std::fabs(p.offset);
    g.halfWidth = c.halfWidth;
  } else {
    // Reading position without a test relies on the parser's rule that one of the two forms is
    // set.
    const RouteProjection proj = route.Project(*p.position);
    const RouteSample c = route.At(proj.s);
    g.position = {p.position->x, terrain.HeightAt(p.position->x, p.position->z), p.position->z};
    g.heading = p.heading.value_or(HeadingOf(c.tangent));
    g.s = proj.s;
    g.lateral = proj.lateral;
    g.distance = proj.distance;
    g.halfWidth = c.halfWidth;
  }
  // An explicit height replaces the one found above for both forms.
  if (p.y) g.position.y = *p.y;
  return g;
}

// Small deterministic generator for scattering (the same design gives the same props).
class Scatter {
 public:
  explicit Scatter(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
  // Gives a number from 0 up to but not including 1: the low 24 bits divided by 2^24, which a
  // float holds exactly. Each call moves the state on, so adding, removing or reordering calls
  // changes the scattered props that follow.
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
  }

 private:
  std::uint32_t state_;
};

// Measures the point in the river's own axes: halfLength applies along r.along and span across it.
// The margin widens the rectangle on all four sides.
bool InsideAnyRiver(const Route& route, Ground p, float margin) {
  for (const RiverCrossing& r : route.Rivers()) {
    const Ground rel = p - r.center;
    if (std::fabs(Dot(rel, r.along)) < r.halfLength + margin &&
        std::fabs(Dot(rel, r.along.Left())) < r.span + margin)
      return true;
  }
  return false;
}

// Derives the zones that rivers and cliffs bring with them. Each box is added as a failure zone
// and as a removal zone with the same label.
void AddFeatureZones(const LevelDesign& design, const Route& route, LevelLayout& out) {
  int river = 0;
  for (const RiverCrossing& r : route.Rivers()) {
    ++river;
    const RouteSample c = route.At(route.Project(r.center).s);
    const float heading = HeadingOf(r.along);
    out.waters.push_back({{r.center.x, r.surface, r.center.z}, heading, r.halfLength * 2, r.span * 2});
    // Deep water either side of the ford: off the road, below the ford's bed.
    const float inner = c.halfWidth + 3;
    const float reach = r.span - inner;
    // A river hardly wider than the road gets its water but no deep zones; a negative reach would
    // give a box of negative size.
    if (reach <= 1) continue;
    const float top = r.surface - 0.6f, bottom = r.bed - 1.5f;
    for (int side : {-1, 1}) {
      const Ground mid = r.center + r.along.Left() * (static_cast<float>(side) * (inner + reach / 2));
      // A box's x size runs across its heading and its z size along it, so reach goes into x and
      // the river's length along the road into z.
      Box box{{mid.x, (top + bottom) / 2, mid.z}, {reach, top - bottom, r.halfLength * 2}, heading};
      const std::string label = "deep water of river " + std::to_string(river);
      out.failureZones.push_back({box, label, "DeepWater"});
      out.removalZones.push_back({box, label, "DeepWater"});
    }
  }
  int cliff = 0;
  for (const RouteFeature& f : design.features) {
    if (f.kind != RouteFeature::Kind::Cliff) continue;
    ++cliff;
    // One box every 20 m along the ravine's floor, turned with the road.
    for (float s = f.from; s < f.to; s += 20) {
      // The last box is centred no later than the cliff's end: a cliff from 0 to 45 m gets centres
      // at 10, 30 and 45. Boxes are 22 m long and at most 20 m apart, so they overlap on a
      // straight road.
      const float mid = std::min(s + 10, f.to);
      const RouteSample c = route.At(mid);
      const float across = c.halfWidth + kCliffEdge + 3 + kRavineFloor / 2;
      // The side is +1 for right, hence the minus sign on the left-hand vector.
      const Ground at = c.position + c.tangent.Left() * (-static_cast<float>(f.side) * across);
      // The floor lies the cliff's depth below the road's centre. The box reaches from 1 m under
      // it to 6 m above it.
      const float floor = route.SurfaceAt(mid, 0) - f.height;
      Box box{{at.x, floor + 2.5f, at.z}, {kRavineFloor + 6, 7, 22}, HeadingOf(c.tangent)};
      const std::string label =
          "ravine " + std::to_string(cliff) + " at " + std::to_string(static_cast<int>(mid)) + " m";
      out.failureZones.push_back({box, label, "Ravine"});
      out.removalZones.push_back({box, label, "Ravine"});
    }
  }
}

void ScatterProps(const LevelDesign& design, const Route& route, const HeightGrid& terrain,
                  LevelLayout& out) {
  const Theme& theme = *out.theme;
  float totalWeight = 0;
  for (const PropKind& k : theme.props) totalWeight += k.weight;
  // Leaves before the loop when there is nothing to choose from, since theme.props.back() below
  // needs a non-empty list.
  if (theme.props.empty() || totalWeight <= 0) return;
  // A map of 300 by 300 m has 9 hectares, so 5 props per hectare with scatter 1 ask for 45. The
  // number is capped at 240.
  const float hectares = design.terrain.sizeX * design.terrain.sizeZ / 10000.0f;
  const int wanted = std::min(240, static_cast<int>(hectares * theme.propsPerHectare * design.scatter));
  Scatter random(design.seed + 99);
  int placed = 0;
  // Rejected spots use up attempts, and eight for each wanted prop is the limit. On a map with
  // little free ground fewer props are placed, but the loop still ends.
  for (int attempt = 0; attempt < wanted * 8 && placed < wanted; ++attempt) {
    Ground p{6 + random.Next() * (design.terrain.sizeX - 12),
             6 + random.Next() * (design.terrain.sizeZ - 12)};
    // Every other one in the band beside the road, where the driver sees it go by.
    if (attempt % 2 == 1) {
      const RouteSample c = route.At(random.Next() * route.Length());
      const float side = random.Next() < 0.5f ? -1.0f : 1.0f;
      p = c.position + c.tangent.Left() * (side * (c.halfWidth + kShoulder + 4 + random.Next() * 36));
      // A spot beside the road can fall outside the map, unlike the ones drawn above, which start
      // 6 m inside it.
      if (p.x < 6 || p.z < 6 || p.x > design.terrain.sizeX - 6 || p.z > design.terrain.sizeZ - 6) continue;
    }
    // Weighted choice: with weights 3 and 1 a pick of 3.5 passes the first kind, leaving 0.5, and
    // lands on the second. The last kind is preset in case rounding lets the pick run past them
    // all.
    float pick = random.Next() * totalWeight;
    const PropKind* kind = &theme.props.back();
    for (const PropKind& k : theme.props) {
      if (pick < k.weight) {
        kind = &k;
        break;
      }
      pick -= k.weight;
    }
    const float scale = 0.7f + random.Next() * 0.8f;
    const float heading = random.Next() * 360;
    RouteProjection near;
    // The prop's radius grows with its scale, so the kind and scale must be drawn before the
    // distance to the road can be tested.
    const float keepClear = kShoulder + kind->radius * scale + 3;
    if (route.ProjectNear(p, 60, near) && near.distance < route.At(near.s).halfWidth + keepClear) continue;
    if (InsideAnyRiver(route, p, 4)) continue;
    float floor = 0;
    if (route.ProjectNear(p, 80, near) && RavineFactor(design, route, near, floor) > 0.05f) continue;
    // Sunk 0.1 m into the ground. The closing false marks the prop as not designed, so CheckLevel
    // does not test it against the road.
    out.props.push_back({kind->name,
                         {p.x, terrain.HeightAt(p.x, p.z) - 0.1f, p.z},
                         scale,
                         heading,
                         kind->radius * scale,
                         kind->height * scale,
                         kind->colour,
                         false});
    ++placed;
  }
}

// White posts along the outside of the sharper bends, a few metres off the road (the
// vehicle drives through them: they only show the way).
void PlaceBendMarkers(const LevelDesign& design, const Route& route, const HeightGrid& terrain,
                      LevelLayout& out) {
  // kSharp is compared with the cross product of two directions 16 m apart, which for unit vectors
  // is the sine of the turn: 0.18 is a little over 10 degrees.
  constexpr float kSpacing = 12, kLook = 8, kSharp = 0.18f, kOut = 3.5f, kClearOfGates = 10;
  // Starting and ending 18 m from the route's ends keeps both look points, 8 m either way, on the
  // route.
  for (float s = kLook + 10; s < route.Length() - kLook - 10; s += kSpacing) {
    const RouteSample c = route.At(s);
    const Ground before = route.At(s - kLook).tangent, after = route.At(s + kLook).tangent;
    const float turn = Cross(before, after);
    if (std::fabs(turn) < kSharp) continue;
    // Reads the finish and checkpoints already in the layout, so posts are not set within 10 m of
    // a gate.
    bool nearGate = std::fabs(out.finish.s - s) < kClearOfGates;
    for (const Gate& g : out.checkpoints) nearGate = nearGate || std::fabs(g.s - s) < kClearOfGates;
    if (nearGate) continue;
    // Turning towards the left: the outside is on the right, and the other way round.
    const float outward = Dot(after, before.Left()) > 0 ? -1.0f : 1.0f;
    // outward is +1 for left and -1 for right, matching the left-hand vector it multiplies.
    const Ground p = c.position + c.tangent.Left() * (outward * (c.halfWidth + kOut));
    if (InsideAnyRiver(route, p, 2)) continue;
    RouteProjection near;
    float floor = 0;
    if (route.ProjectNear(p, 40, near) && RavineFactor(design, route, near, floor) > 0.05f) continue;
    out.props.push_back({"marker",
                         {p.x, terrain.HeightAt(p.x, p.z) - 0.05f, p.z},
                         1,
                         HeadingOf(c.tangent),
                         0.1f,
                         1.2f,
                         {0.94f, 0.94f, 0.92f},
                         false});
  }
}

}  // namespace

// Turns the offset from the centre into the box's own axes, then compares each part with half the
// size; points on a face count as inside. For a forward direction of (0, 1) the right is (1, 0),
// so x is measured along the map's x.
bool InsideBox(const Box& box, Point3 p) {
  const Ground rel{p.x - box.center.x, p.z - box.center.z};
  const Ground forward = HeadingDirection(box.heading);
  const Ground right{forward.z, -forward.x};
  const float localX = Dot(rel, right), localZ = Dot(rel, forward);
  return std::fabs(localX) <= box.size.x / 2 && std::fabs(localZ) <= box.size.z / 2 &&
         std::fabs(p.y - box.center.y) <= box.size.y / 2;
}

LevelLayout BuildLayout(const LevelDesign& design, const Route& route, const HeightGrid& terrain) {
  LevelLayout out;
  // Dereferenced further down without a test, which relies on the parser having refused unknown
  // theme names.
  out.theme = FindTheme(design.theme);

  // The spawn: on the road facing along it unless the design says otherwise.
  if (design.spawn.at) {
    const RouteSample c = route.At(*design.spawn.at);
    const Ground at = c.position + c.tangent.Left() * (-design.spawn.offset);
    // The spawn's height comes from the terrain, not from the designed road, and is raised by
    // kSpawnLift.
    out.spawn = {at.x, terrain.HeightAt(at.x, at.z) + kSpawnLift, at.z};
    out.spawnHeading = HeadingOf(c.tangent);
  } else {
    const Ground at = *design.spawn.position;
    out.spawn = {at.x, terrain.HeightAt(at.x, at.z) + kSpawnLift, at.z};
    out.spawnHeading = HeadingOf(route.At(route.Project(at).s).tangent);
  }
  // An explicit height is used as given, without the lift.
  if (design.spawn.y) out.spawn.y = *design.spawn.y;
  if (design.spawn.heading) out.spawnHeading = *design.spawn.heading;
  // Projected from the final position, so both forms of spawn get the distance along the route and
  // from its centre line that the checks compare.
  out.spawnOnRoute = route.Project({out.spawn.x, out.spawn.z});

  for (const Placement& p : design.checkpoints) out.checkpoints.push_back(GateAt(route, p, terrain));
  Placement finish =
      design.finish.value_or(Placement::AlongRoute(std::max(0.0f, route.Length() - kDefaultFinishBeforeEnd)));
  out.finish = GateAt(route, finish, terrain);

  int index = 0;
  for (const Box& b : design.failureZones)
    out.failureZones.push_back({b, "failure zone " + std::to_string(++index), ""});
  index = 0;
  for (const Box& b : design.removalZones)
    out.removalZones.push_back({b, "removal zone " + std::to_string(++index), ""});
  AddFeatureZones(design, route, out);
  // The world's floor: whatever leaves the map falls into it.
  const float sx = design.terrain.sizeX, sz = design.terrain.sizeZ;
  // The box is 10 m high and centred at -15, so it fills -20 to -10 m, and it reaches 200 m beyond
  // each edge of the map.
  const Box floor{{sx / 2, -15, sz / 2}, {sx + 400, 10, sz + 400}, 0};
  out.failureZones.push_back({floor, "the world's floor", "WorldFloor"});
  out.removalZones.push_back({floor, "the world's floor", "WorldFloor"});

  for (const Placement& p : design.pickups) {
    // Pickups use the gates' placement rules; the 0.6 m is added to an explicit height too.
    const Gate g = GateAt(route, p, terrain);
    out.pickups.push_back({{g.position.x, g.position.y + 0.6f, g.position.z}, g.heading});
  }

  for (const PropPlacement& p : design.props) {
    // Stays null for a name the theme lacks; the prop is still placed, as a grey one of radius 1
    // and height 2 before scaling.
    const PropKind* kind = nullptr;
    for (const PropKind& k : out.theme->props)
      if (k.name == p.kind) kind = &k;
    const float radius = kind ? kind->radius : 1.0f, height = kind ? kind->height : 2.0f;
    out.props.push_back({p.kind,
                         {p.position.x, terrain.HeightAt(p.position.x, p.position.z) - 0.1f, p.position.z},
                         p.scale,
                         p.heading,
                         radius * p.scale,
                         height * p.scale,
                         kind ? kind->colour : Rgb{0.5f, 0.5f, 0.5f},
                         true});
  }
  ScatterProps(design, route, terrain, out);
  PlaceBendMarkers(design, route, terrain, out);

  // The route: the road's centre line, with each gate's own point in its place.
  auto onRoad = [&](float s) {
    const RouteSample c = route.At(s);
    return Point3{c.position.x, route.SurfaceAt(s, 0), c.position.z};
  };
  auto turn = [&](float a, float b) {
    return HeadingDifference(HeadingOf(route.At(a).tangent), HeadingOf(route.At(b).tangent));
  };
  // Halves the step until the road turns little enough over it. If 20 m ahead turns 14 degrees and
  // 10 m turns 7, the step is 10.
  auto stepFrom = [&](float t) {
    float step = kWaypointSpacing;
    while (step > kWaypointMinSpacing && turn(t, t + step) > kWaypointTurn) step /= 2;
    return step;
  };
  // The points the route must pass exactly, in the order of the design: checkpoints, finish, then
  // the end of the finish zone.
  std::vector<std::pair<float, Point3>> marks;
  for (const Gate& g : out.checkpoints) marks.push_back({g.s, g.position});
  marks.push_back({out.finish.s, out.finish.position});
  // On through the finish zone, so that whatever drives the route drives into it.
  const float zoneEnd = std::min(route.Length(), out.finish.s + kFinishEntry + kFinishLength);
  marks.push_back({zoneEnd, onRoad(zoneEnd)});
  // The lift is taken off again, so the route starts lower than the spawn by that amount.
  out.waypoints.push_back({out.spawn.x, out.spawn.y - kSpawnLift, out.spawn.z});
  float s = out.spawnOnRoute.s;
  for (const auto& [markS, mark] : marks) {
    // Stops half a step short of the mark so that no waypoint crowds it. On a straight from 0 to a
    // mark at 88 m the points are 20, 40 and 60; 80 is left out because it is not below 78.
    for (float t = s + stepFrom(s); t < markS - stepFrom(t) / 2; t += stepFrom(t)) out.waypoints.push_back(onRoad(t));
    out.waypoints.push_back(mark);
    // A mark behind the current distance does not move s back, so the stretch already covered is
    // not laid a second time.
    s = std::max(s, markS);
  }
  return out;
}

}  // namespace leveltool
