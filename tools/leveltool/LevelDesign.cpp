/*
 * Turns the JSON text of a level into a LevelDesign, or into one message that names the file and
 * the first thing wrong with it. ReadLevelDesign loads the bytes and hands them to
 * ParseLevelDesign, which runs Parse and turns the exceptions thrown below it into a failed
 * result. The small readers check one value each and take a \"where\" path such as route[2].x that
 * goes into the message. Some limits come from values read earlier, so the order of reading in
 * Parse matters.
 */
#include "tools/leveltool/LevelDesign.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tools/leveltool/Theme.h"

namespace leveltool {
namespace {

using nlohmann::json;

// Thrown inside the parser only; ReadLevelDesign turns it into "FILE: reason".
struct DesignError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void RequireObject(const json& j, const std::string& where) {
  if (!j.is_object()) throw DesignError(where + " must be an object");
}

// Refuses unknown keys so that a misspelt optional key is reported instead of silently leaving its
// default in force. The value must already be known to be an object, because it.key() works on
// objects only.
void AllowOnly(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw DesignError(where + " has an unknown key \"" + it.key() + "\"");
  }
}

// Only JSON numbers are taken; a string such as \"12\" is refused, not converted.
float Number(const json& j, const std::string& where) {
  if (!j.is_number()) throw DesignError(where + " must be a number");
  const double v = j.get<double>();
  if (!std::isfinite(v)) throw DesignError(where + " must be finite");
  return static_cast<float>(v);
}

// Both limits are allowed values: with 4 to 40, a width of exactly 4 or 40 passes.
float NumberIn(const json& j, const std::string& where, float low, float high) {
  const float v = Number(j, where);
  if (v < low || v > high) {
    std::ostringstream reason;
    reason << where << " is " << v << ", outside " << low << " to " << high;
    throw DesignError(reason.str());
  }
  return v;
}

// The fallback is returned without a range check, so a caller may pass a value outside the limits
// to mark a missing key, as the route's width does with -1.
float Optional(const json& j, const char* key, const std::string& where, float fallback, float low,
               float high) {
  return j.contains(key) ? NumberIn(j[key], where + "." + key, low, high) : fallback;
}

// Returns a reference into j, which must outlive it. The contains test has to come first, because
// indexing a const json object with a missing key is undefined.
const json& Required(const json& j, const char* key, const std::string& where) {
  if (!j.contains(key)) throw DesignError(where + " needs \"" + key + "\"");
  return j[key];
}

// The second number is z, not height; a Ground point has no y.
Ground GroundPoint(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2) throw DesignError(where + " must be [x, z]");
  return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]")};
}

Point3 Point(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw DesignError(where + " must be [x, y, z]");
  return {Number(j[0], where + "[0]"), Number(j[1], where + "[1]"), Number(j[2], where + "[2]")};
}

// Reads the form shared by the spawn, checkpoints, finish and pickups. GateAt and BuildLayout rely
// on exactly one of at and position being set: when at is empty they read position without testing
// it.
Placement ReadPlacement(const json& j, const std::string& where) {
  RequireObject(j, where);
  AllowOnly(j, where, {"at", "offset", "position", "y", "heading"});
  Placement p;
  if (j.contains("at")) p.at = NumberIn(j["at"], where + ".at", 0, 100000);
  if (j.contains("position")) p.position = GroundPoint(j["position"], where + ".position");
  // The two are equal when both are given or neither is, and both cases are refused.
  if (p.at.has_value() == p.position.has_value())
    throw DesignError(where +
                      " needs exactly one of \"at\" (metres along the route) and \"position\" ([x, z])");
  p.offset = Optional(j, "offset", where, 0, -100, 100);
  if (j.contains("y")) p.y = Number(j["y"], where + ".y");
  if (j.contains("heading")) p.heading = NumberIn(j["heading"], where + ".heading", -360, 360);
  return p;
}

Box ReadBox(const json& j, const std::string& where) {
  RequireObject(j, where);
  AllowOnly(j, where, {"center", "size", "heading"});
  Box b;
  b.center = Point(Required(j, "center", where), where + ".center");
  b.size = Point(Required(j, "size", where), where + ".size");
  // Zero is refused too, so a box read from a design has volume on each axis.
  if (b.size.x <= 0 || b.size.y <= 0 || b.size.z <= 0) throw DesignError(where + ".size must be positive");
  b.heading = Optional(j, "heading", where, 0, -360, 360);
  return b;
}

// The type is read first because it decides which other keys are allowed. Whatever way the stretch
// is written, it ends up as from and to with from less than to.
RouteFeature ReadFeature(const json& j, const std::string& where) {
  RequireObject(j, where);
  const json& type = Required(j, "type", where);
  if (!type.is_string()) throw DesignError(where + ".type must be a string");
  const std::string kind = type.get<std::string>();
  RouteFeature f;
  // For features given by both ends. An empty stretch, with to equal to from, is refused as well.
  auto stretch = [&] {
    f.from = NumberIn(Required(j, "from", where), where + ".from", 0, 100000);
    f.to = NumberIn(Required(j, "to", where), where + ".to", 0, 100000);
    if (f.to <= f.from) throw DesignError(where + " must end after it starts (\"to\" > \"from\")");
  };
  // For features given by a start and a length: a ramp at 100 without a length runs from 100 to
  // 112. Lengths are at least 1 m, so to stays beyond from.
  auto spot = [&](float defaultLength) {
    f.from = NumberIn(Required(j, "at", where), where + ".at", 0, 100000);
    f.to = f.from + Optional(j, "length", where, defaultLength, 1, 200);
  };
  if (kind == "bank") {
    AllowOnly(j, where, {"type", "from", "to", "angle"});
    f.kind = RouteFeature::Kind::Bank;
    stretch();
    f.angle = NumberIn(Required(j, "angle", where), where + ".angle", -30, 30);
  } else if (kind == "bumps") {
    AllowOnly(j, where, {"type", "from", "to", "height", "spacing"});
    f.kind = RouteFeature::Kind::Bumps;
    stretch();
    f.height = NumberIn(Required(j, "height", where), where + ".height", 0.05f, 3);
    f.spacing = Optional(j, "spacing", where, 6, 2, 50);
  } else if (kind == "ramp") {
    AllowOnly(j, where, {"type", "at", "length", "height"});
    f.kind = RouteFeature::Kind::Ramp;
    spot(12);
    f.height = NumberIn(Required(j, "height", where), where + ".height", 0.2f, 5);
  } else if (kind == "drop") {
    AllowOnly(j, where, {"type", "at", "length", "height"});
    f.kind = RouteFeature::Kind::Drop;
    spot(6);
    f.height = NumberIn(Required(j, "height", where), where + ".height", 0.2f, 10);
  } else if (kind == "water") {
    AllowOnly(j, where, {"type", "at", "length", "depth", "span"});
    f.kind = RouteFeature::Kind::Water;
    spot(20);
    f.depth = Optional(j, "depth", where, 0.3f, 0.05f, 1.2f);
    f.span = Optional(j, "span", where, 50, 10, 400);
  } else if (kind == "cliff") {
    AllowOnly(j, where, {"type", "from", "to", "side", "depth"});
    f.kind = RouteFeature::Kind::Cliff;
    stretch();
    // The ravine's depth is stored in height; the depth field belongs to water. AddFeatureZones
    // subtracts this height from the road's surface to find the floor.
    f.height = NumberIn(Required(j, "depth", where), where + ".depth", 3, 200);
    const json& side = Required(j, "side", where);
    if (side == "left")
      f.side = -1;
    else if (side == "right")
      f.side = 1;
    else
      throw DesignError(where + ".side must be \"left\" or \"right\"");
  } else {
    throw DesignError(where + ".type \"" + kind + "\" is not one of bank, bumps, ramp, drop, water, cliff");
  }
  return f;
}

// A missing key gives an empty list, so whether a list may be empty is the caller's decision. Each
// element is read with its index in its name, as in features[3], and the order of the file is
// kept.
template <class T, class Read>
std::vector<T> ReadList(const json& root, const char* key, Read read) {
  std::vector<T> out;
  if (!root.contains(key)) return out;
  const json& list = root[key];
  if (!list.is_array()) throw DesignError(std::string(key) + " must be a list");
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(read(list[i], std::string(key) + "[" + std::to_string(i) + "]"));
  return out;
}

// Stops at the first problem by throwing. The time limit is read before the par times and the
// terrain before the route, because the earlier values bound the later ones.
LevelDesign Parse(const json& root) {
  RequireObject(root, "the level");
  AllowOnly(root, "the level",
            {"name", "theme", "seed", "timeLimit", "parTimes", "terrain", "route", "features", "spawn", "checkpoints",
             "finish", "failureZones", "pickups", "removalZones", "props", "scatter"});
  LevelDesign d;
  const json& name = Required(root, "name", "the level");
  if (!name.is_string() || name.get<std::string>().empty())
    throw DesignError("name must be a non-empty string");
  d.name = name.get<std::string>();

  const json& theme = Required(root, "theme", "the level");
  // Later code uses the theme found by this name without testing for null, so an unknown name must
  // be refused here.
  if (!theme.is_string() || !FindTheme(theme.get<std::string>()))
    throw DesignError("theme must be one of " + ThemeNames());
  d.theme = theme.get<std::string>();

  // The cast drops a fraction: 7.9 gives seed 7.
  d.seed = static_cast<unsigned>(Optional(root, "seed", "the level", 1, 0, 1e9f));
  d.timeLimit = NumberIn(Required(root, "timeLimit", "the level"), "timeLimit", 10, 3599);
  d.scatter = Optional(root, "scatter", "the level", 1, 0, 10);
  if (root.contains("parTimes")) {
    const json& par = root["parTimes"];
    if (!par.is_array() || par.size() != 2)
      throw DesignError("parTimes must be [three-star time, two-star time] in seconds");
    // Each time bounds the next, which keeps three <= two <= timeLimit. With a limit of 60, [35,
    // 50] passes and [50, 35] is refused, since 35 is below the first time.
    d.threeStarTime = NumberIn(par[0], "parTimes[0]", 1, d.timeLimit);
    d.twoStarTime = NumberIn(par[1], "parTimes[1]", d.threeStarTime, d.timeLimit);
  }

  const json& terrain = Required(root, "terrain", "the level");
  RequireObject(terrain, "terrain");
  AllowOnly(terrain, "terrain", {"sizeX", "sizeZ", "resolution", "heightScale", "relief"});
  d.terrain.sizeX = NumberIn(Required(terrain, "sizeX", "terrain"), "terrain.sizeX", 50, 4000);
  d.terrain.sizeZ = NumberIn(Required(terrain, "sizeZ", "terrain"), "terrain.sizeZ", 50, 4000);
  d.terrain.resolution = static_cast<int>(Optional(terrain, "resolution", "terrain", 257, 17, 1025));
  d.terrain.heightScale =
      NumberIn(Required(terrain, "heightScale", "terrain"), "terrain.heightScale", 5, 1000);
  d.terrain.relief = Optional(terrain, "relief", "terrain", 1, 0, 5);

  // The lambda uses d.terrain for its limits, so control points cannot lie outside the map or
  // above the height scale.
  d.route = ReadList<RoutePoint>(root, "route", [&](const json& p, const std::string& where) {
    RequireObject(p, where);
    AllowOnly(p, where, {"x", "z", "y", "width"});
    RoutePoint rp;
    rp.x = NumberIn(Required(p, "x", where), where + ".x", 0, d.terrain.sizeX);
    rp.z = NumberIn(Required(p, "z", where), where + ".z", 0, d.terrain.sizeZ);
    rp.y = NumberIn(Required(p, "y", where), where + ".y", 0, d.terrain.heightScale);
    // Given widths are at least 4, so -1 can safely stand for a missing one until the loop below
    // fills it in.
    rp.width = Optional(p, "width", where, -1, 4, 40);
    return rp;
  });
  if (d.route.size() < 2) throw DesignError("route needs at least 2 control points");
  // A point without a width takes that of the point before it, and the first falls back to 10:
  // widths of none, 12, none become 10, 12, 12.
  if (d.route.front().width < 0) d.route.front().width = 10;
  for (std::size_t i = 1; i < d.route.size(); ++i) {
    if (d.route[i].width < 0) d.route[i].width = d.route[i - 1].width;
    const Ground a{d.route[i - 1].x, d.route[i - 1].z}, b{d.route[i].x, d.route[i].z};
    // Measured on the ground alone, so two points at the same place but at different heights are
    // refused too.
    if ((b - a).Length() < 1)
      throw DesignError("route[" + std::to_string(i) + "] is less than 1 m from the point before it");
  }

  d.features = ReadList<RouteFeature>(root, "features", ReadFeature);
  // Without a spawn the vehicle starts 8 m along the route. A missing finish stays empty instead,
  // as its default depends on the route's length, which BuildLayout knows.
  d.spawn = root.contains("spawn") ? ReadPlacement(root["spawn"], "spawn") : Placement::AlongRoute(8);
  d.checkpoints = ReadList<Placement>(root, "checkpoints", ReadPlacement);
  if (root.contains("finish")) d.finish = ReadPlacement(root["finish"], "finish");
  d.failureZones = ReadList<Box>(root, "failureZones", ReadBox);
  d.pickups = ReadList<Placement>(root, "pickups", ReadPlacement);
  d.removalZones = ReadList<Box>(root, "removalZones", ReadBox);
  d.props = ReadList<PropPlacement>(root, "props", [](const json& p, const std::string& where) {
    RequireObject(p, where);
    AllowOnly(p, where, {"kind", "position", "scale", "heading"});
    PropPlacement prop;
    const json& kind = Required(p, "kind", where);
    if (!kind.is_string() || kind.get<std::string>().empty())
      throw DesignError(where + ".kind must be a name");
    prop.kind = kind.get<std::string>();
    prop.position = GroundPoint(Required(p, "position", where), where + ".position");
    prop.scale = Optional(p, "scale", where, 1, 0.1f, 20);
    prop.heading = Optional(p, "heading", where, 0, -360, 360);
    return prop;
  });
  return d;
}

}  // namespace

DesignResult ParseLevelDesign(const std::string& text, const std::filesystem::path& file) {
  const std::string label = file.string();
  // The last argument turns off exceptions for syntax errors; the parser returns a discarded value
  // instead, which the next line tests.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) return engine::Fail(label + ": not valid JSON");
  try {
    LevelDesign d = Parse(root);
    // The file and id come from the path, not from the JSON: Level07.json gives the id Level07.
    d.file = file;
    d.id = file.stem().string();
    return d;
  } catch (const DesignError& e) {
    return engine::Fail(label + ": " + e.what());
  } catch (const json::exception& e) {
    // The JSON library's exceptions do not derive from DesignError, so they need a handler of
    // their own to become a failed result.
    return engine::Fail(label + ": " + e.what());
  }
}

DesignResult ReadLevelDesign(const std::filesystem::path& file) {
  // Opened as binary so that the bytes reach the parser unchanged on each platform.
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::Fail(file.string() + ": cannot read the file");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file arrives here as empty text and is refused as invalid JSON.
  return ParseLevelDesign(text.str(), file);
}

}  // namespace leveltool
