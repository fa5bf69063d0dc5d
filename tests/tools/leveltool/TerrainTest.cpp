#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/LevelCheck.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using nlohmann::json;

std::unique_ptr<BuiltLevel> Build(const json& level) {
  DesignResult r = ParseLevelDesign(level.dump(), "Test.json");
  EXPECT_TRUE(r) << r.error();
  return BuildLevel(std::move(*r));
}

// Ground height at a distance along the road and a sideways offset (positive right).
float GroundAt(const BuiltLevel& level, float s, float lateral) {
  const RouteSample c = level.route.At(s);
  const Ground p = c.position + c.tangent.Left() * (-lateral);
  return level.terrain.HeightAt(p.x, p.z);
}

TEST(Terrain, RoadIsCarvedAtItsDesignedHeightsThroughTheControlPoints) {
  auto level = Build(SmallLevel());
  const auto& samples = level->route.Samples();
  EXPECT_NEAR(samples.front().height, 10, 1e-3);
  EXPECT_NEAR(samples.back().height, 13, 1e-3);
  for (float s = 0; s < level->route.Length(); s += 5) {
    EXPECT_NEAR(GroundAt(*level, s, 0), level->route.SurfaceAt(s, 0), 0.05) << "at " << s << " m";
    EXPECT_NEAR(GroundAt(*level, s, 3), level->route.SurfaceAt(s, 3), 0.05) << "at " << s << " m, 3 m right";
  }
  // Heights are eased between control points, never beyond them (no overshoot).
  for (const RouteSample& c : samples) {
    EXPECT_GE(c.height, 10 - 1e-3);
    EXPECT_LE(c.height, 14 + 1e-3);
  }
}

TEST(Terrain, FeaturesShapeTheRoadAndTheGroundBesideIt) {
  json j = SmallLevel();
  j["features"] = json::array({
      {{"type", "bank"}, {"from", 30}, {"to", 60}, {"angle", 10}},
      {{"type", "ramp"}, {"at", 90}, {"length", 10}, {"height", 1.5}},
      {{"type", "drop"}, {"at", 120}, {"length", 6}, {"height", 2}},
      {{"type", "cliff"}, {"from", 150}, {"to", 190}, {"side", "left"}, {"depth", 12}},
      {{"type", "water"}, {"at", 215}, {"length", 12}, {"depth", 0.4}, {"span", 40}},
  });
  auto banked = Build(j);
  j.erase("features");
  auto plain = Build(j);
  const BuiltLevel& b = *banked;
  const BuiltLevel& p = *plain;

  // Bank: the right-hand edge rises by tan(10 degrees) per metre right of the centre.
  EXPECT_NEAR(GroundAt(b, 45, 4) - GroundAt(b, 45, -4), 8 * std::tan(10 * kPi / 180), 0.1);
  EXPECT_NEAR(GroundAt(p, 45, 4) - GroundAt(p, 45, -4), 0, 0.1);
  // Ramp: the lip stands above the plain road, and the road falls back behind it.
  EXPECT_GT(GroundAt(b, 99, 0) - GroundAt(p, 99, 0), 1.2);
  EXPECT_NEAR(GroundAt(b, 104, 0), GroundAt(p, 104, 0), 0.1);
  // Drop: everything after it sits 2 m lower.
  EXPECT_NEAR(GroundAt(p, 140, 0) - GroundAt(b, 140, 0), 2, 0.1);
  // Cliff: the ground left of the road falls deep; the right side stays near the road.
  const float road = GroundAt(b, 170, 0);
  EXPECT_LT(GroundAt(b, 170, -25), road - 9);
  EXPECT_GT(GroundAt(b, 170, 25), road - 6);
  // River: the ford sits under water, and the river bed beside the ford is deeper still.
  ASSERT_EQ(b.route.Rivers().size(), 1u);
  const RiverCrossing& river = b.route.Rivers()[0];
  EXPECT_NEAR(GroundAt(b, 221, 0), river.surface - 0.4f, 0.1);
  EXPECT_LT(GroundAt(b, 221, 25), river.surface - 2);
  ASSERT_GE(b.layout.waters.size(), 1u);
}

// A hairpin drawn through one control point (the curve through it turns some 145 degrees in a few
// metres) comes out as a bend no 2.5 m of which turns more than 20 degrees, still reaching out
// towards that point; the road stays one piece and on its ground, and the level passes its checks.
TEST(Terrain, AHairpinThroughAControlPointIsEasedIntoABendARoadCanTake) {
  json j = SmallLevel();
  j["route"] = json::array({{{"x", 40}, {"z", 175}, {"y", 10}, {"width", 8}},
                            {{"x", 60}, {"z", 30}, {"y", 12}},
                            {{"x", 130}, {"z", 160}, {"y", 13}}});
  j["checkpoints"] = json::array({{{"at", 60}}, {{"at", 200}}});
  auto level = Build(j);
  const Route& route = level->route;
  float sharpest = 0, apart = 0;
  for (float s = 2.5f; s + 2.5f <= route.Length(); s += 0.5f) {
    const Ground a = route.At(s - 2.5f).position, b = route.At(s).position, c = route.At(s + 2.5f).position;
    const Ground in = (b - a).Normalized(), out = (c - b).Normalized();
    sharpest = std::max(sharpest, std::atan2(std::fabs(Cross(in, out)), Dot(in, out)) * 180 / kPi);
  }
  for (std::size_t i = 1; i < route.Samples().size(); ++i)
    apart = std::max(apart, (route.Samples()[i].position - route.Samples()[i - 1].position).Length());
  EXPECT_LE(sharpest, 20.5f);
  EXPECT_LT(apart, 1.2f) << "metres between the road's samples";
  EXPECT_LT(route.Project({60, 30}).distance, 12) << "the bend still reaches out to its control point";
  EXPECT_NEAR((route.Samples().front().position - Ground{40, 175}).Length(), 0, 0.01);
  EXPECT_NEAR((route.Samples().back().position - Ground{130, 160}).Length(), 0, 0.01);
  for (const std::string& p : CheckLevel(level->design, route, level->terrain, level->layout)) ADD_FAILURE() << p;
}

TEST(Terrain, SameDesignGivesTheSameHeightmap) {
  auto a = Build(SmallLevel());
  auto b = Build(SmallLevel());
  EXPECT_EQ(a->terrain.Quantized(), b->terrain.Quantized());
  json other = SmallLevel();
  other["seed"] = 8;
  EXPECT_NE(Build(other)->terrain.Quantized(), a->terrain.Quantized());
}

}  // namespace
}  // namespace leveltool
