#include "tools/leveltool/SceneFragment.h"

#include <cmath>
#include <cstdio>

#include "tools/leveltool/GroundPaint.h"
#include "tools/leveltool/TerrainBuilder.h"

namespace leveltool {
namespace {

using nlohmann::json;

// Gates: posts this tall, the trigger this deep along the road; the finish zone's length.
constexpr float kGateHeight = 7;
constexpr float kGateDepth = 4;
constexpr float kFinishLength = 12;

std::string Hex(Rgb c, float alpha = 1) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
  };
  char text[16];
  if (alpha >= 1)
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  else
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(alpha));
  return text;
}

// Figures go out rounded to the centimetre, as doubles, so the file reads 1.25 and not 1.2500000xx.
double Round(double v) { return std::round(v * 100) / 100; }
json Vec(double x, double y, double z) { return json::array({Round(x), Round(y), Round(z)}); }
json At(Point3 p) { return Vec(p.x, p.y, p.z); }
json AtRounded(Point3 p) { return Vec(p.x, p.y, p.z); }

json Mesh(const char* shape, json fields, const std::string& colour) {
  json m = {{"type", "MeshRenderer"}, {"shape", shape}, {"color", colour}};
  m.update(fields);
  return m;
}

json Trigger(Point3 size, Point3 center) {
  return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(size)}, {"center", At(center)}};
}

// Two posts and a banner across the road; the banner's colour marks what the gate is.
json GateVisuals(float halfWidth, const std::string& banner, bool chequered) {
  const float half = halfWidth + 1.5f;
  json children = json::array();
  for (int side : {-1, 1})
    children.push_back(
        {{"name", side < 0 ? "PostLeft" : "PostRight"},
         {"position", Vec(static_cast<float>(side) * half, kGateHeight / 2, 0)},
         {"components",
          json::array({Mesh("Cylinder", {{"radius", 0.35}, {"height", kGateHeight}, {"static", true}},
                            "#f2f2f2")})}});
  if (chequered) {
    const int squares = 10;
    for (int i = 0; i < squares; ++i) {
      const float w = 2 * half / squares;
      children.push_back(
          {{"name", "Banner" + std::to_string(i + 1)},
           {"position", Vec(-half + w * (static_cast<float>(i) + 0.5f), kGateHeight - 0.6f, 0)},
           {"components", json::array({Mesh("Box", {{"size", Vec(w, 1.2f, 0.2f)}, {"static", true}},
                                            i % 2 ? "#111111" : "#fafafa")})}});
    }
  } else {
    children.push_back(
        {{"name", "Banner"},
         {"position", Vec(0, kGateHeight - 0.6f, 0)},
         {"components",
          json::array({Mesh("Box", {{"size", Vec(2 * half, 1.2f, 0.2f)}, {"unlit", true}, {"static", true}},
                            banner)})}});
  }
  return children;
}

json Rotation(float heading) { return Vec(0, Round(heading), 0); }

json Prop(const PlacedProp& p, int index) {
  // One primitive a prop, sized from its footprint and height; trees get a trunk.
  const std::string colour = Hex(p.colour);
  const float r = p.radius, h = p.height;
  json body, collider, children = json::array();
  const std::string& k = p.kind;
  if (k == "pine" || k == "snow_pine" || k == "oak" || k == "willow" || k == "dead_tree") {
    const bool bare = k == "dead_tree";
    const float trunk = bare ? h : h * 0.35f;
    body = Mesh("Cylinder",
                {{"radius", Round(std::fmax(0.15f, r * 0.18f))}, {"height", Round(trunk)}, {"static", true}},
                bare ? colour : "#5a4128");
    collider = {{"type", "CapsuleCollider"},
                {"radius", Round(std::fmax(0.2f, r * 0.2f))},
                {"height", Round(h)},
                {"center", Vec(0, 0, 0)}};
    if (!bare) {
      const bool round = k == "oak" || k == "willow";
      children.push_back(
          {{"name", "Crown"},
           {"position", Vec(0, Round(h * (round ? 0.28f : 0.22f)), 0)},
           {"components",
            json::array({round ? Mesh("Sphere", {{"radius", Round(r)}, {"static", true}}, colour)
                               : Mesh("Capsule",
                                      {{"radius", Round(r)}, {"height", Round(h * 0.72f)}, {"static", true}},
                                      colour)})}});
    }
    return {{"name", "Prop" + std::to_string(index)},
            {"position", Vec(Round(p.position.x), Round(p.position.y + trunk / 2), Round(p.position.z))},
            {"rotation", Rotation(p.heading)},
            {"components", json::array({body, collider})},
            {"children", children}};
  }
  if (k == "cactus" || k == "cairn" || k == "stump" || k == "reeds") {
    const char* shape = k == "cactus" ? "Capsule" : "Cylinder";
    body = Mesh(shape,
                {{"radius", Round(r * (k == "reeds" ? 0.6f : 1.0f))}, {"height", Round(h)}, {"static", true}},
                colour);
    collider =
        k == "reeds"
            ? json()
            : json{{"type", "CapsuleCollider"}, {"radius", Round(r)}, {"height", Round(std::fmax(h, 2 * r))}};
  } else if (k == "log") {
    body = Mesh("Capsule", {{"radius", Round(h / 2)}, {"height", Round(r * 4)}, {"static", true}}, colour);
    collider = {{"type", "CapsuleCollider"}, {"radius", Round(h / 2)}, {"height", Round(r * 4)}};
  } else if (k == "snowman") {
    body = Mesh("Sphere", {{"radius", Round(h * 0.28f)}, {"static", true}}, colour);
    children.push_back(
        {{"name", "Head"},
         {"position", Vec(0, Round(h * 0.42f), 0)},
         {"components",
          json::array({Mesh("Sphere", {{"radius", Round(h * 0.18f)}, {"static", true}}, colour)})}});
    collider = {{"type", "SphereCollider"}, {"radius", Round(h * 0.28f)}};
  } else {
    // Rocks, boulders, shrubs: a squat sphere.
    body = Mesh("Sphere", {{"radius", Round(r)}, {"static", true}}, colour);
    collider = k == "shrub" ? json() : json{{"type", "SphereCollider"}, {"radius", Round(r)}};
  }
  const bool standing = k == "cactus" || k == "cairn" || k == "stump" || k == "reeds";
  json components = json::array({body});
  if (!collider.is_null()) components.push_back(collider);
  json prop = {{"name", "Prop" + std::to_string(index)},
               {"position", Vec(Round(p.position.x),
                                Round(p.position.y + (standing ? h / 2 : (k == "log" ? h / 2 : r * 0.35f))),
                                Round(p.position.z))},
               {"rotation", k == "log" ? Vec(0, Round(p.heading), 90) : Rotation(p.heading)},
               {"components", components}};
  if (!standing && k != "log" && k != "snowman") prop["scale"] = Vec(1, 0.65f, 1);
  if (!children.empty()) prop["children"] = children;
  return prop;
}

}  // namespace

LevelAssetPaths AssetPathsFor(const std::string& id) {
  return {"terrain/" + id + ".png", "models/" + id + "_road.gltf"};
}

json SceneFragment(const BuiltLevel& level) {
  const LevelDesign& d = level.design;
  const LevelLayout& l = level.layout;
  const Theme& theme = *l.theme;
  const LevelAssetPaths paths = AssetPathsFor(d.id);
  const std::string root = d.id;
  json children = json::array();

  const GroundPaint paint = GroundPaintFor(level);
  children.push_back(
      {{"name", "Terrain"},
       {"components",
        json::array({{{"type", "Terrain"},
                      {"heightmap", paths.heightmap},
                      {"sizeX", d.terrain.sizeX},
                      {"sizeZ", d.terrain.sizeZ},
                      {"heightScale", d.terrain.heightScale},
                      {"lowColor", Hex(paint.low)},
                      {"highColor", Hex(paint.high)},
                      {"slopeColor", Hex(paint.steep)},
                      {"highStart", Round(paint.highStart)},
                      {"slopeStart", paint.slopeStart},
                      {"patchColor", Vec(paint.patch.r, paint.patch.g, paint.patch.b)}},
                     {{"type", "TerrainCollider"}, {"material", {{"friction", Round(theme.friction)}}}}})}});
  children.push_back(
      {{"name", "Road"},
       {"components",
        json::array({Mesh("Model",
                          {{"model", paths.road}, {"static", true}, {"castShadows", false}, {"detail", 1}},
                          "#ffffff")})}});
  children.push_back({{"name", "Sun"},
                      {"rotation", Vec(50, 35, 0)},
                      {"components", json::array({{{"type", "Light"},
                                                   {"color", "#fff4e0"},
                                                   {"intensity", 1.0},
                                                   {"ambientColor", Hex(theme.sky)},
                                                   {"ambientIntensity", 0.45}}})}});
  children.push_back({{"name", "Fog"},
                      {"components", json::array({{{"type", "Fog"},
                                                   {"color", Hex(theme.fog)},
                                                   {"start", 90},
                                                   {"end", 520},
                                                   {"matchSky", false}}})}});

  // The checkpoint chain: only the first gate is active; each pass opens the next.
  json gates = json::array();
  const std::string chain = root + "/Checkpoints";
  auto gate = [&](const std::string& name, Point3 at, float heading, float halfWidth, bool first,
                  const std::string& banner, bool chequered) {
    return json{{"name", name},
                {"active", first},
                {"position", AtRounded(at)},
                {"rotation", Rotation(heading)},
                {"components", json::array({Trigger({2 * halfWidth + 4, 8, kGateDepth}, {0, 4, 0}),
                                            {{"type", "Checkpoints"}, {"cp", chain}}})},
                {"children", GateVisuals(halfWidth, banner, chequered)}};
  };
  for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
    const Gate& g = l.checkpoints[i];
    gates.push_back(gate("Checkpoint" + std::to_string(i + 1), g.position, g.heading, g.halfWidth, i == 0,
                         "#ff8a1a", false));
  }
  const RouteSample past = level.route.At(l.finish.s + kFinishLength + 1);
  gates.push_back(gate("FinishGate", {past.position.x, level.route.SurfaceAt(past.s, 0), past.position.z},
                       HeadingOf(past.tangent), past.halfWidth, l.checkpoints.empty(), "#fafafa", true));
  children.push_back({{"name", "Checkpoints"}, {"children", gates}});

  const RouteSample mid = level.route.At(l.finish.s + kFinishLength / 2);
  children.push_back(
      {{"name", "Finish"},
       {"position", AtRounded({mid.position.x, level.route.SurfaceAt(mid.s, 0), mid.position.z})},
       {"rotation", Rotation(HeadingOf(mid.tangent))},
       {"components", json::array({Trigger({2 * mid.halfWidth + 6, 8, kFinishLength}, {0, 4, 0}),
                                   {{"type", "FinishLevel"}}})}});

  auto zones = [&](const std::vector<Zone>& list, const char* group, const char* item,
                   const char* component) {
    json objects = json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Box& b = list[i].box;
      objects.push_back({{"name", item + std::to_string(i + 1)},
                         {"position", AtRounded(b.center)},
                         {"rotation", Rotation(b.heading)},
                         {"components", json::array({Trigger(b.size, {0, 0, 0}), {{"type", component}}})}});
    }
    children.push_back({{"name", group}, {"children", objects}});
  };
  zones(l.failureZones, "FailureZones", "Failure", "PlaneGameOver");
  zones(l.removalZones, "RemovalZones", "Removal", "DestroyObj");

  json water = json::array();
  for (std::size_t i = 0; i < l.waters.size(); ++i) {
    const Water& w = l.waters[i];
    water.push_back(
        {{"name", "River" + std::to_string(i + 1)},
         {"position", AtRounded(w.center)},
         {"rotation", Rotation(w.heading)},
         {"components", json::array({Mesh("Plane",
                                          {{"size", Vec(Round(w.span + 12), 1, Round(w.length + 10))},
                                           {"transparent", true},
                                           {"castShadows", false},
                                           {"static", true}},
                                          Hex(theme.water, 0.78f))})}});
  }
  children.push_back({{"name", "Water"}, {"children", water}});

  json pickups = json::array();
  for (std::size_t i = 0; i < l.pickups.size(); ++i) {
    const PlacedPickup& p = l.pickups[i];
    const bool barrel = i % 2 == 1;
    json look = barrel ? Mesh("Cylinder", {{"radius", 0.45}, {"height", 1.0}}, "#2f6db3")
                       : Mesh("Box", {{"size", Vec(1, 1, 1)}}, "#a8773f");
    pickups.push_back(
        {{"name", (barrel ? "Barrel" : "Crate") + std::to_string(i + 1)},
         {"tag", "pickup"},
         {"position", AtRounded(p.position)},
         {"rotation", Rotation(p.heading)},
         {"components", json::array({{{"type", "Rigidbody"}, {"mass", barrel ? 40 : 25}},
                                     {{"type", "BoxCollider"},
                                      {"size", Vec(barrel ? 0.9f : 1.0f, 1, barrel ? 0.9f : 1.0f)}},
                                     look})}});
  }
  children.push_back({{"name", "Pickups"}, {"children", pickups}});

  json props = json::array();
  for (std::size_t i = 0; i < l.props.size(); ++i) props.push_back(Prop(l.props[i], static_cast<int>(i + 1)));
  children.push_back({{"name", "Props"}, {"children", props}});

  json waypoints = json::array();
  for (const Point3& p : l.waypoints) waypoints.push_back(AtRounded(p));
  json rootObject = {{"name", root},
                     {"active", false},
                     {"components", json::array({{{"type", "LevelRoute"}, {"waypoints", waypoints}}})},
                     {"children", children}};
  return json{{"objects", json::array({rootObject})}};
}

}  // namespace leveltool
