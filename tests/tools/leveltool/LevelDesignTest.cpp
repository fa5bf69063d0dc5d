/*
 * Checks how a level design is read from JSON: what is filled in when the design leaves it out,
 * and what is said when it is malformed. A refusal comes back inside the DesignResult with its
 * message, so the tests read the error text instead of catching exceptions. The parser gets its
 * text and a file name separately, which lets the malformed cases run without files on disk.
 */
#include <gtest/gtest.h>

#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/LevelDesign.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using nlohmann::json;

TEST(LevelDesign, ReadsTheSmallLevelWithDefaults) {
  DesignResult r = ParseLevelDesign(SmallLevel().dump(), "levels/Level03.json");
  // Stops here on failure, because the lines below reach through r into the design.
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->id, "Level03");
  EXPECT_EQ(r->theme, "forest");
  ASSERT_EQ(r->route.size(), 4u);
  EXPECT_FLOAT_EQ(r->route[3].width, 10);  // carried from the point before
  ASSERT_TRUE(r->spawn.at);                // spawn defaults to the start of the road
  // An omitted finish stays unset in the design, unlike the spawn, which gets a position on the
  // route.
  EXPECT_FALSE(r->finish);
  ASSERT_EQ(r->checkpoints.size(), 2u);
  EXPECT_FLOAT_EQ(*r->checkpoints[1].at, 140);
}

TEST(LevelDesign, RefusesMalformedDesignsNamingTheFileAndTheReason) {
  struct Case {
    const char* what;
    std::function<void(json&)> change;
    const char* reason;
  };
  // A null change marks the one case whose text is not JSON at all. The par time case adds 1 to
  // the level's own time limit, so it stays just over it if the small level changes.
  const Case cases[] = {
      {"not JSON", nullptr, "not valid JSON"},
      {"unknown theme", [](json& j) { j["theme"] = "moon"; }, "theme must be one of desert, forest"},
      {"unknown key", [](json& j) { j["gravity"] = 3; }, "unknown key \"gravity\""},
      {"one control point", [](json& j) { j["route"] = json::array({j["route"][0]}); },
       "at least 2 control points"},
      {"point off the map", [](json& j) { j["route"][1]["x"] = 500; }, "route[1].x is 500, outside 0 to 200"},
      {"road above the height range", [](json& j) { j["route"][2]["y"] = 90; }, "route[2].y is 90"},
      {"checkpoint with both forms",
       [](json& j) {
         // Adds "position" beside the "at" already there, so the entry has both forms.
         j["checkpoints"][0]["position"] = {1, 2};
       },
       "checkpoints[0] needs exactly one of"},
      {"unknown feature",
       [](json& j) {
         j["features"] = json::array({{{"type", "loop"}}});
       },
       "is not one of bank"},
      {"backward stretch",
       [](json& j) {
         // Complete apart from its order: 20 lies before 50, which leaves the parser only that to
         // refuse.
         j["features"] = json::array({{{"type", "bank"}, {"from", 50}, {"to", 20}, {"angle", 5}}});
       },
       "must end after it starts"},
      {"missing time limit", [](json& j) { j.erase("timeLimit"); }, "needs \"timeLimit\""},
      {"one par time", [](json& j) { j["parTimes"] = json::array({50}); }, "parTimes must be [three-star time"},
      {"two-star par under the three-star one", [](json& j) { j["parTimes"] = json::array({50, 40}); }, "parTimes[1] is 40"},
      {"par over the limit", [](json& j) { j["parTimes"] = json::array({50, j["timeLimit"].get<float>() + 1}); },
       "parTimes[1] is"},
      {"cliff side",
       [](json& j) {
         j["features"] =
             json::array({{{"type", "cliff"}, {"from", 10}, {"to", 40}, {"depth", 9}, {"side", "up"}}});
       },
       "side must be \"left\" or \"right\""},
  };
  for (const Case& c : cases) {
    json level = SmallLevel();
    std::string text = "{ not json";
    if (c.change) {
      c.change(level);
      text = level.dump();
    }
    DesignResult r = ParseLevelDesign(text, "levels/Broken.json");
    EXPECT_FALSE(r) << c.what;
    // Searching backwards from index 0 can match only at index 0, so this asks whether the message
    // starts with the file's name.
    EXPECT_EQ(r.error().rfind("levels/Broken.json: ", 0), 0u) << c.what << ": " << r.error();
    EXPECT_NE(r.error().find(c.reason), std::string::npos) << c.what << ": " << r.error();
  }
}

TEST(LevelDesign, MissingFileIsNamed) {
  // The reader reports a missing file in the same shape as a parse error: the path as given, a
  // colon, the reason.
  DesignResult r = ReadLevelDesign("/nonexistent/Level99.json");
  EXPECT_FALSE(r);
  EXPECT_EQ(r.error(), "/nonexistent/Level99.json: cannot read the file");
}

}  // namespace
}  // namespace leveltool
