/*
 * Breaks a small sound level in one way at a time and expects the level checks to name that fault.
 * An edit is made on the JSON, which is then serialised, parsed and built before the checks see
 * it, so an edited design must still be one the parser accepts. The unedited level, and one with
 * failure zones clear of the road, hold the other side: their problem lists must be empty.
 */
#include <gtest/gtest.h>

#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/LevelCheck.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using nlohmann::json;

// The design is moved into BuildLevel, so the checks read it back from the built level, and r must
// not be used after the move.
std::vector<std::string> Check(const json& level) {
  DesignResult r = ParseLevelDesign(level.dump(), "Test.json");
  EXPECT_TRUE(r) << r.error();
  auto built = BuildLevel(std::move(*r));
  return CheckLevel(built->design, built->route, built->terrain, built->layout);
}

// Puts one problem on a line, so an empty list becomes an empty string and a failed comparison
// prints the whole list.
std::string Joined(const std::vector<std::string>& problems) {
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  return all;
}

// The baseline for the cases below: a problem in the unedited level could satisfy a case whose own
// edit went unnoticed.
TEST(LevelCheck, TheSmallLevelPasses) { EXPECT_EQ(Joined(Check(SmallLevel())), ""); }

TEST(LevelCheck, RefusesWhatWouldMakeTheLevelUnplayable) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* reason;
  };
  // A reason is only a fragment of the expected message, so further problems caused by the same
  // edit do not fail a case.
  const Case cases[] = {
      {"checkpoint off the route",
       [](json& j) {
         // Replaces the whole entry, since a checkpoint may not have both "at" and "position".
         // Index 1 is checkpoint 2 in the message, which counts from 1.
         j["checkpoints"][1] = {{"position", {40, 170}}};
       },
       "checkpoint 2 is"},
      {"checkpoint beside the road", [](json& j) { j["checkpoints"][0]["offset"] = 8; }, "off the road"},
      {"spawn in the air",
       [](json& j) {
         j["spawn"] = {{"at", 5}, {"y", 40}};
       },
       "above the ground"},
      {"spawn under ground",
       [](json& j) {
         j["spawn"] = {{"at", 5}, {"y", 2}};
       },
       "under the ground"},
      {"spawn facing backwards",
       [](json& j) {
         j["spawn"] = {{"at", 5}, {"heading", 250}};
       },
       "degrees away from the route's direction"},
      {"spawn off the road",
       [](json& j) {
         j["spawn"] = {{"position", {30, 120}}};
       },
       "the spawn is"},
      {"checkpoints out of order",
       [](json& j) {
         j["checkpoints"] = json::array({{{"at", 140}}, {{"at", 60}}});
       },
       "checkpoint 2 (at 60 m) is not after checkpoint 1"},
      {"finish before the last checkpoint",
       [](json& j) {
         j["finish"] = {{"at", 100}};
       },
       "the finish (at 100 m) is not after the last checkpoint"},
      {"failure zone on the road",
       [](json& j) {
         j["failureZones"] = json::array({{{"center", {100, 12, 50}}, {"size", {10, 4, 10}}}});
       },
       "failure zone 1 covers the road"},
      {"road off the map", [](json& j) { j["route"][0]["x"] = 2; }, "the road runs off the map"},
      {"pickup before a checkpoint",
       [](json& j) {
         // The 5 m in the message is 60 - 55, with checkpoint 1 standing at 60 m.
         j["pickups"] = json::array({{{"at", 55}}});
       },
       "pickup 1 is 5 m before checkpoint 1"},
      {"pickup in a removal zone",
       [](json& j) {
         j["pickups"] = json::array({{{"at", 100}}});
         // Centred on the map's corner, 400 m wide: it reaches from -200 to 200 and so covers the
         // whole 200 m map.
         j["removalZones"] = json::array({{{"center", {0, 0, 0}}, {"size", {400, 100, 400}}}});
       },
       "pickup 1 starts inside removal zone 1"},
      {"prop on the road",
       [](json& j) {
         j["props"] = json::array({{{"kind", "rock"}, {"position", {100, 50}}}});
       },
       "prop 1 (rock) stands on the road"},
  };
  for (const Case& c : cases) {
    // Starts from a fresh level, so edits do not add up from case to case.
    json level = SmallLevel();
    c.change(level);
    const std::string problems = Joined(Check(level));
    EXPECT_NE(problems.find(c.reason), std::string::npos) << c.what << ":\n" << problems;
  }
}

TEST(LevelCheck, FailureZonesOffTheRoadAndBelowItPass) {
  json level = SmallLevel();
  level["failureZones"] = json::array({
      {{"center", {180, 5, 20}}, {"size", {20, 6, 20}}},   // a pit well away from the road
      {{"center", {100, -2, 50}}, {"size", {30, 3, 30}}},  // under the road, far below its surface
  });
  level["features"] =
      json::array({{{"type", "cliff"}, {"from", 150}, {"to", 190}, {"side", "left"}, {"depth", 12}},
                   {{"type", "water"}, {"at", 215}, {"length", 12}, {"span", 40}}});
  EXPECT_EQ(Joined(Check(level)), "");
}

}  // namespace
}  // namespace leveltool
