/*
 * Builds the small level under six themes and checks the props that come out, in the layout and in
 * the scene JSON made from it. The layout supplies kind, position and radius for measuring the
 * distance to the road; the JSON shows whether an object is solid and has parts. The two lists are
 * matched by index, so the scene must keep the layout's order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/tools/leveltool/SmallLevel.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/SceneFragment.h"
#include "tools/leveltool/TerrainBuilder.h"

namespace leveltool {
namespace {

using leveltool_test::SmallLevel;
using nlohmann::json;

std::unique_ptr<BuiltLevel> Build(const std::string& theme) {
  json j = SmallLevel();
  j["theme"] = theme;
  DesignResult r = ParseLevelDesign(j.dump(), "Test.json");
  EXPECT_TRUE(r) << r.error();
  return BuildLevel(std::move(*r));
}

// Returns a pointer into the given object, which must therefore outlive it. No children or no
// match gives null, and of two equal names the first wins.
const json* Child(const json& object, const std::string& name) {
  if (!object.contains("children")) return nullptr;
  for (const json& c : object["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// A trigger on the prop itself does not count, since it stops nothing. Colliders may also sit on
// direct children; deeper levels are not searched.
bool HasCollider(const json& prop) {
  for (const json& c : prop["components"]) {
    const std::string type = c.value("type", "");
    if (type.find("Collider") != std::string::npos && !c.value("isTrigger", false)) return true;
  }
  for (const json& part : prop.value("children", json::array()))
    for (const json& c : part["components"])
      if (c.value("type", "").find("Collider") != std::string::npos) return true;
  return false;
}

TEST(Props, EachThemeScattersItsKindsOffTheRoadSolidWhereTheyShouldBeAndMarksItsBends) {
  // Kinds the vehicle drives through; every other kind is solid.
  const std::map<std::string, bool> soft = {
      {"reeds", true}, {"dead_bush", true}, {"shrub", true}, {"marker", true}};
  for (const char* theme : {"desert", "forest", "mud", "snow", "mountain", "canyon"}) {
    SCOPED_TRACE(theme);
    auto level = Build(theme);
    const json scene = SceneFragment(*level);
    const json* props = Child(scene["objects"][0], "Props");
    ASSERT_NE(props, nullptr);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ((*props)["children"].size(), level->layout.props.size());
    int markers = 0;
    std::map<std::string, int> kinds;
    for (std::size_t i = 0; i < level->layout.props.size(); ++i) {
      const PlacedProp& p = level->layout.props[i];
      const json& object = (*props)["children"][i];
      ++kinds[p.kind];
      const RouteProjection on = level->route.Project({p.position.x, p.position.z});
      // The gap between the road's edge and the prop's rim: 9 m from the centre line, with a half
      // width of 5 and a radius of 1, leaves 3.
      const float clear = on.distance - level->route.At(on.s).halfWidth - p.radius;
      if (p.kind == "marker") {
        ++markers;
        // Just off the road, past its verge, on the outside of the bend.
        EXPECT_GT(clear, 2.5f);
        EXPECT_LT(clear, kShoulder);
      } else {
        EXPECT_GE(clear, kShoulder) << p.kind << " at " << on.s << " m";
      }
      // Fails both ways: a soft kind with a collider and a solid kind without one.
      EXPECT_EQ(HasCollider(object), !soft.count(p.kind)) << p.kind;
      EXPECT_FALSE(object["children"].empty()) << p.kind;
    }
    // Without a marker the branch above would never have been tested.
    EXPECT_GT(markers, 0);
    EXPECT_GE(kinds.size(), 3u);
  }
}

}  // namespace
}  // namespace leveltool
