/*
 * Writes a built level out as one JSON scene tree. SceneFragment walks the design, layout and
 * route in a fixed order and hangs each result under a single root object that starts inactive.
 * The small functions above it each return a finished piece of JSON, from rounded vectors and
 * colours up to whole gates, walls and props, and keep no state between calls. Random-looking
 * variety comes from a prop's place in the list, so the same level gives the same tree. Some names
 * double as links: gates find their chain by a path made of the root's and the group's names.
 */
#include "tools/leveltool/SceneFragment.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "tools/leveltool/GroundPaint.h"
#include "tools/leveltool/TerrainBuilder.h"

namespace leveltool {
namespace {

using nlohmann::json;

// Gates: posts this tall, the trigger this deep along the road.
constexpr float kGateHeight = 7;
// Also decides how far the finish gate's trigger is pushed forward, so that its near face meets
// the end of the finish zone.
constexpr float kGateDepth = 4;

// Channels are clamped to 0..1 before scaling, so each fits two hex digits: 0.36 gives 91.8,
// rounds to 92 and prints as 5c. Alpha is written when it is below 1; otherwise the text stays at
// six digits.
std::string Hex(Rgb c, float alpha = 1) {
  auto byte = [](float v) {
    return static_cast<int>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
  };
  // The longest text is nine characters and the terminator, which holds because the clamp in
  // byte() keeps each channel to two digits.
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

// The given fields are merged last, so one named like a default, such as "color", replaces it.
json Mesh(const char* shape, json fields, const std::string& colour) {
  json m = {{"type", "MeshRenderer"}, {"shape", shape}, {"color", colour}};
  m.update(fields);
  return m;
}

// The size is the full extent, not half, and the centre is relative to the object that carries the
// trigger. A box 8 high centred at 4 therefore stands on that object's ground level.
json Trigger(Point3 size, Point3 center) {
  return {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(size)}, {"center", At(center)}};
}

// Two posts and a banner across the road; the banner's colour marks what the gate is.
json GateVisuals(float halfWidth, const std::string& banner, bool chequered) {
  // Posts stand 1.5 m outside the road's edges: a half width of 5 puts them at -6.5 and 6.5, with
  // a banner 13 m wide between them. Positions are the middles of shapes, hence half the height
  // for a post.
  const float half = halfWidth + 1.5f;
  json children = json::array();
  for (int side : {-1, 1})
    children.push_back(
        {{"name", side < 0 ? "PostLeft" : "PostRight"},
         {"position", Vec(static_cast<float>(side) * half, kGateHeight / 2, 0)},
         {"components",
          json::array({Mesh("Cylinder", {{"radius", 0.35}, {"height", kGateHeight}, {"static", true}},
                            "#f2f2f2")})}});
  // Either banner is 1.2 m high and centred 0.6 m under the post tops, so it spans 5.8 to 7 m and
  // ends level with them.
  if (chequered) {
    const int squares = 10;
    for (int i = 0; i < squares; ++i) {
      // The squares share the width exactly, with no gaps: for a half width of 5 each is 1.3 m
      // wide, the first centred at -5.85 and the last at 5.85.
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

// Turns about the vertical axis alone, in degrees, so gates, zones and props stay upright even
// where the road slopes.
json Rotation(float heading) { return Vec(0, Round(heading), 0); }

// Past the bank at the map's edge, a few dozen metres from the road, is nothing: a vehicle that
// leaves the road at speed must not fall off it. Four unseen walls stand just outside the map's edges, from
// below the ground to kBoundHeight over the highest ground along each edge, so nothing drives,
// slides or tumbles over; a wall's top stays near the ground, since the driving camera settles on
// whatever is under it. The walls are frictionless, so a vehicle that meets one at an angle slides
// along it rather than being tipped over by it.
constexpr float kBoundHeight = 8;
constexpr float kBoundThickness = 4;

// The map runs from 0 to SizeX and 0 to SizeZ, and the walls are placed against those edges in the
// same coordinates.
json Bounds(const HeightGrid& g) {
  const float t = kBoundThickness, sx = g.SizeX(), sz = g.SizeZ();
  json walls = json::array();
  // Callers leave y at 0 in both points, as it is worked out here. With a highest edge point of 12
  // the wall runs from -10 to 20, so its centre is at 5 and its height is 30.
  auto wall = [&](const char* name, float highest, Point3 center, Point3 size) {
    const float bottom = -10, top = highest + kBoundHeight;
    center.y = (bottom + top) / 2;
    size.y = top - bottom;
    walls.push_back({{"name", name},
                     {"position", At(center)},
                     {"components", json::array({{{"type", "BoxCollider"},
                                                  {"size", At(size)},
                                                  {"material", {{"friction", 0}, {"restitution", 0}}}}})}});
  };
  // With columns set, `at` is a fixed x and the loop walks along z; otherwise it is a fixed z. The
  // search starts from 0, so ground below zero still counts as 0 and the wall's top is at least
  // kBoundHeight.
  auto highestAlong = [&](bool columns, int at) {
    float h = 0;
    const int n = columns ? g.Height() : g.Width();
    for (int i = 0; i < n; ++i) h = std::fmax(h, columns ? g.At(at, i) : g.At(i, at));
    return h;
  };
  // Shifting the centre out by half the thickness puts the inner face exactly on the map's edge:
  // this wall fills x from -4 to 0. Each wall is also longer than its side by the thickness at
  // both ends, so neighbours overlap at the corners and leave no gap.
  wall("West", highestAlong(true, 0), {-t / 2, 0, sz / 2}, {t, 0, sz + 2 * t});
  wall("East", highestAlong(true, g.Width() - 1), {sx + t / 2, 0, sz / 2}, {t, 0, sz + 2 * t});
  wall("South", highestAlong(false, 0), {sx / 2, 0, -t / 2}, {sx + 2 * t, 0, t});
  wall("North", highestAlong(false, g.Height() - 1), {sx / 2, 0, sz + t / 2}, {sx + 2 * t, 0, t});
  return {{"name", "Bounds"}, {"children", walls}};
}

// Colours a little lighter or darker than `c`, so parts and neighbours are not all one.
Rgb Shade(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// One static part of a prop: a shape of the given fields at a place inside the prop.
json Part(const std::string& name, Point3 at, json mesh, json extra = json::object()) {
  // `extra` goes on the part's object beside its position, which is where scale and rotation
  // belong, and not into the mesh.
  json part = {{"name", name}, {"position", At(at)}, {"components", json::array({std::move(mesh)})}};
  part.update(extra);
  return part;
}

json Shape(const char* shape, json fields, Rgb colour) {
  fields["static"] = true;
  return Mesh(shape, fields, Hex(colour));
}

// Stone shows the ground's grain close up; leaves and snow do not.
json Rock(float radius, int seed, Rgb colour, float detail = 0.8f) {
  // Callers derive the seed from the prop's index, so neighbouring stones get different seeds
  // while a repeated run gives the same ones. A detail of 0 leaves the field out altogether.
  json fields = {{"radius", Round(radius)}, {"seed", seed}};
  if (detail > 0) fields["detail"] = detail;
  return Shape("Rock", fields, colour);
}

constexpr Rgb kBark{0.36f, 0.26f, 0.17f};
constexpr Rgb kSnow{0.95f, 0.96f, 0.99f};

// The parts of a prop standing at the origin on the ground, and the collider that the
// vehicle meets (none for what it should drive through: reeds, bushes, marker poles).
struct PropBuild {
  json parts = json::array();
  // Stays null unless a kind sets it, and Prop() takes null to mean that the prop's own object
  // gets no collider.
  json collider;
};

// Places are relative to the prop, with y = 0 at its foot; Prop() adds the position and heading.
// The index must not be negative, since remainders of it choose arms, distances and heights.
PropBuild BuildProp(const PlacedProp& p, int index) {
  const std::string& k = p.kind;
  const float r = p.radius, h = p.height;
  const Rgb c = p.colour;
  PropBuild b;
  auto add = [&](const std::string& name, Point3 at, json mesh, json extra = json::object()) {
    b.parts.push_back(Part(name, at, std::move(mesh), std::move(extra)));
  };
  // A capsule cannot be shorter than its two round ends, so the height is raised to the diameter
  // if needed: radius 0.5 with height 0.6 gives height 1 and centre 0.5. Centring at half the
  // height rests the lower end on the ground.
  auto capsule = [&](float radius, float height) {
    return json{{"type", "CapsuleCollider"},
                {"radius", Round(radius)},
                {"height", Round(std::fmax(height, 2 * radius))},
                {"center", Vec(0, std::fmax(height, 2 * radius) / 2, 0)}};
  };
  if (k == "pine" || k == "snow_pine") {
    // A trunk under three tiers of needles, narrowing upwards; snow on the upper tiers.
    add("Trunk", {0, h * 0.15f, 0},
        Shape("Cylinder",
              {{"radius", Round(std::fmax(0.12f, r * 0.14f))}, {"height", Round(h * 0.3f)}, {"segments", 6}},
              kBark));
    // Fractions of r and h, chosen so the tiers overlap: at h = 10 they span 1.5 to 5.7, 3.8 to
    // 7.4 and 6.2 to 9.2. The trunk reaches 3, well inside the lowest one.
    const float radii[] = {1.0f, 0.76f, 0.5f}, heights[] = {0.42f, 0.36f, 0.3f},
                centres[] = {0.36f, 0.56f, 0.77f};
    for (int i = 0; i < 3; ++i) {
      // The lowest tier keeps the prop's own colour, the middle one gets a frosted green-grey and
      // the top one is plain snow.
      const bool snowy = k == "snow_pine" && i > 0;
      const Rgb tier = snowy ? (i == 2 ? kSnow : Rgb{0.7f, 0.78f, 0.78f}) : Shade(c, 0.9f + 0.08f * float(i));
      add("Tier" + std::to_string(i + 1), {0, h * centres[i], 0},
          Shape("Cone", {{"radius", Round(r * radii[i])}, {"height", Round(h * heights[i])}, {"segments", 7}},
                tier));
    }
    // Sized to the trunk and not the needles, so a vehicle can brush through the outer branches: r
    // = 2 gives a radius of 0.4.
    b.collider = capsule(std::fmax(0.2f, r * 0.2f), h);
  } else if (k == "oak" || k == "willow") {
    // A trunk and a crown of three lumps; the willow's hangs lower and wider.
    const bool willow = k == "willow";
    const float trunk = h * (willow ? 0.4f : 0.5f);
    add("Trunk", {0, trunk / 2, 0},
        Shape("Cylinder",
              {{"radius", Round(std::fmax(0.15f, r * 0.16f))}, {"height", Round(trunk)}, {"segments", 6}},
              kBark));
    // The lumps' centres are the same for both kinds. The willow differs by its larger lumps,
    // flatter scale and shorter trunk.
    const float lump = r * (willow ? 0.8f : 0.7f);
    const Point3 at[] = {
        {0, h * 0.72f, 0}, {r * 0.4f, h * 0.6f, r * 0.2f}, {-r * 0.35f, h * 0.62f, -r * 0.25f}};
    // Three seeds per prop, index * 3 + i, never collide between trees: prop 4 uses 12 to 14 and
    // prop 5 uses 15 to 17. Changing the number of lumps means changing the factor too.
    for (int i = 0; i < 3; ++i)
      add("Crown" + std::to_string(i + 1), at[i],
          Rock(lump * (i == 0 ? 1.0f : 0.8f), index * 3 + i, Shade(c, 0.92f + 0.08f * float(i)), 0),
          {{"scale", Vec(1, willow ? 0.75 : 0.9, 1)}});
    b.collider = capsule(std::fmax(0.2f, r * 0.2f), h);
  } else if (k == "dead_tree") {
    add("Trunk", {0, h * 0.35f, 0},
        Shape("Cylinder",
              {{"radius", Round(std::fmax(0.1f, r * 0.16f))}, {"height", Round(h * 0.7f)}, {"segments", 5}},
              c));
    // Offsets and angles take their sign from the side, which makes the two branches mirror
    // images.
    for (int side : {-1, 1})
      add(side < 0 ? "BranchLeft" : "BranchRight", {static_cast<float>(side) * h * 0.1f, h * 0.72f, 0},
          Shape(
              "Cylinder",
              {{"radius", Round(std::fmax(0.06f, r * 0.08f))}, {"height", Round(h * 0.4f)}, {"segments", 5}},
              c),
          {{"rotation", Vec(0, side * 20, -side * 35)}});
    b.collider = capsule(std::fmax(0.15f, r * 0.18f), h);
  } else if (k == "cactus") {
    // A column with one or two arms turned up.
    const float body = std::fmax(0.18f, r * 0.45f);
    add("Body", {0, h / 2, 0},
        Shape("Capsule", {{"radius", Round(body)}, {"height", Round(h)}, {"segments", 8}}, c));
    // Every third prop index gives a one-armed cactus, so the mix is fixed by the order of the
    // props and not drawn at random.
    const int arms = index % 3 == 0 ? 1 : 2;
    for (int a = 0; a < arms; ++a) {
      const float side = a == 0 ? 1.0f : -1.0f, at = h * (a == 0 ? 0.45f : 0.6f);
      // Lying on its side, the elbow runs from 0.1 to 2.7 body radii off the axis. It starts
      // inside the column and ends under the arm, which stands at 2.3, so the pieces join without
      // a gap.
      add("Elbow" + std::to_string(a + 1), {side * body * 1.4f, at, 0},
          Shape("Capsule", {{"radius", Round(body * 0.6f)}, {"height", Round(body * 2.6f)}, {"segments", 6}},
                c),
          {{"rotation", Vec(0, 0, 90)}});
      // The arm starts just under the elbow's height: with h = 3 the first elbow is at 1.35 and
      // its arm spans 1.32 to 2.28.
      add("Arm" + std::to_string(a + 1), {side * body * 2.3f, at + h * 0.15f, 0},
          Shape("Capsule", {{"radius", Round(body * 0.6f)}, {"height", Round(h * 0.32f)}, {"segments", 6}},
                Shade(c, 1.05f)));
    }
    // Covers the column; the arms have no collider of their own.
    b.collider = capsule(body, h);
  } else if (k == "rock" || k == "boulder" || k == "ice_rock" || k == "mesa_rock") {
    // A half-sunk lumpy stone; boulders lie with a smaller one beside, mesa rocks stand
    // tall, ice rocks wear a cap of snow.
    const bool tall = k == "mesa_rock";
    // A vertical stretch that also sets how deep the stone sits. With r = 2 and 0.7 the centre is
    // at 0.42, so the stone reaches from about -0.98 to 1.82, give or take its lumps.
    const float squash = tall ? 1.4f : 0.7f;
    add("Stone", {0, r * squash * 0.3f, 0}, Rock(r, index, c), {{"scale", Vec(1, squash, 1)}});
    // The added 101, and the 57 and 33 below, give the companion piece another seed than the main
    // stone of the same prop.
    if (k == "boulder")
      add("Pebble", {r * 0.95f, r * 0.15f, r * 0.4f}, Rock(r * 0.45f, index + 101, Shade(c, 1.08f)),
          {{"scale", Vec(1, 0.7, 1)}});
    if (k == "ice_rock")
      add("Snow", {0, r * squash * 0.75f, 0}, Rock(r * 0.78f, index + 57, kSnow, 0),
          {{"scale", Vec(1, 0.32, 1)}});
    if (tall)
      add("Ledge", {0, r * squash * 1.2f, 0}, Rock(r * 0.7f, index + 33, Shade(c, 1.1f)),
          {{"scale", Vec(1, 0.5, 1)}});
    // Sits on the prop's object, so the stone's scale does not stretch it; the squash enters
    // through the centre instead. The smaller companion pieces are left without colliders.
    b.collider = {
        {"type", "SphereCollider"}, {"radius", Round(r * 0.8f)}, {"center", Vec(0, r * squash * 0.2f, 0)}};
  } else if (k == "cairn") {
    // In units of r, and independent of h. After the 0.6 flattening the stones span -0.25 to 0.95,
    // 0.5 to 1.4 and 1.1 to 1.7, each sunk into the one below.
    const float sizes[] = {1.0f, 0.75f, 0.5f}, heights[] = {0.35f, 0.95f, 1.4f};
    for (int i = 0; i < 3; ++i)
      add("Stone" + std::to_string(i + 1), {0, r * heights[i], 0},
          Rock(r * sizes[i], index * 3 + i, Shade(c, 0.95f + 0.05f * float(i))), {{"scale", Vec(1, 0.6, 1)}});
    b.collider = capsule(r * 0.8f, r * 1.8f);
  } else if (k == "stump") {
    add("Stump", {0, h / 2, 0},
        Shape("Cylinder", {{"radius", Round(r)}, {"height", Round(h)}, {"segments", 7}}, c));
    // A disc 0.02 thick centred 0.01 above the top, so its underside touches the wood and its face
    // lies clear of the stump's, avoiding flicker between the two.
    add("Rings", {0, h + 0.01f, 0},
        Shape("Cylinder", {{"radius", Round(r * 0.8f)}, {"height", 0.02}, {"segments", 7}},
              {0.72f, 0.58f, 0.38f}));
    b.collider = capsule(r, h);
  } else if (k == "log") {
    // Here h is the log's thickness and r * 4 its length. The cylinder is built upright and then
    // turned by 90 degrees to lie along x.
    add("Log", {0, h / 2, 0},
        Shape("Cylinder", {{"radius", Round(h / 2)}, {"height", Round(r * 4)}, {"segments", 7}}, c),
        {{"rotation", Vec(0, 0, 90)}});
    b.collider = {{"type", "CapsuleCollider"},
                  {"radius", Round(h / 2)},
                  {"height", Round(r * 4)},
                  {"center", Vec(0, h / 2, 0)}};
    b.parts.back()["components"].push_back(b.collider);  // lies along x: the collider turns with it
    // Back to null, or Prop() would put a second capsule, standing upright, on the unturned prop
    // object.
    b.collider = json();
  } else if (k == "reeds" || k == "dead_bush" || k == "shrub") {
    // Tufts the vehicle drives through: thin blades, bare twigs or low lumps.
    const int count = 5;
    for (int i = 0; i < count; ++i) {
      // Steps of 2.4 radians, close to the golden angle, spread the tufts around the middle
      // without lining up. Adding the index turns each clump differently.
      const float a = static_cast<float>(i) * 2.4f + static_cast<float>(index);
      // As 7 and 5 share no factor, the five tufts take each remainder 0 to 4 once and so each
      // distance from 0 to r / 2 once. For index 1 the remainders run 1, 3, 0, 2, 4. A count other
      // than 5 would lose this.
      const float d = r * 0.5f * static_cast<float>((i * 7 + index) % 5) / 4.0f;
      const Point3 at{std::cos(a) * d, 0, std::sin(a) * d};
      // The same trick for heights: the factors 0.6 to 1.0 each occur once, so exactly one tuft
      // per clump has the full height. For index 1 they run 0.7, 1.0, 0.8, 0.6, 0.9.
      const float tall = h * (0.6f + 0.1f * static_cast<float>((i * 3 + index) % 5));
      if (k == "shrub")
        add("Lump" + std::to_string(i + 1), {at.x, r * 0.25f, at.z},
            Rock(r * 0.45f, index * 5 + i, Shade(c, 0.9f + 0.05f * static_cast<float>(i % 3)), 0),
            {{"scale", Vec(1, 0.7, 1)}});
      else if (k == "reeds")
        add("Blade" + std::to_string(i + 1), {at.x, tall / 2, at.z},
            Shape("Cone",
                  {{"radius", Round(std::fmax(0.05f, r * 0.08f))}, {"height", Round(tall)}, {"segments", 4}},
                  Shade(c, 0.9f + 0.05f * static_cast<float>(i % 3))));
      else
        add("Twig" + std::to_string(i + 1), {at.x, tall * 0.4f, at.z},
            Shape("Cylinder", {{"radius", 0.04}, {"height", Round(tall)}, {"segments", 4}}, c),
            {{"rotation", Vec(std::sin(a) * 30, 0, std::cos(a) * 30)}});
    }
  } else if (k == "marker") {
    // A post marking a bend: white, with a red band at the top.
    add("Post", {0, 0.6f, 0},
        Shape("Cylinder", {{"radius", 0.08}, {"height", 1.2}, {"segments", 5}}, {0.94f, 0.94f, 0.92f}));
    // Slightly wider than the post so that it shows around it, and spanning 1.0 to 1.2 so that
    // both end at the same height. Markers have fixed sizes and ignore the prop's radius, height
    // and colour.
    add("Band", {0, 1.1f, 0},
        Shape("Cylinder", {{"radius", 0.09}, {"height", 0.2}, {"segments", 5}}, {0.85f, 0.12f, 0.1f}));
  } else if (k == "snowman") {
    // The balls overlap a little: at h = 2 the body spans 0 to 1.12 and the head 1.04 to 1.76.
    add("Body", {0, h * 0.28f, 0}, Shape("Sphere", {{"radius", Round(h * 0.28f)}, {"segments", 10}}, c));
    add("Head", {0, h * 0.7f, 0}, Shape("Sphere", {{"radius", Round(h * 0.18f)}, {"segments", 10}}, c));
    // Turned by 90 degrees to lie along z. It runs from 0.14 h to 0.26 h, while the head ends at
    // 0.18 h, so its base is buried and the rest sticks out.
    add("Nose", {0, h * 0.7f, h * 0.2f},
        Shape("Cone", {{"radius", 0.05}, {"height", Round(h * 0.12f)}, {"segments", 5}}, {0.95f, 0.5f, 0.1f}),
        {{"rotation", Vec(90, 0, 0)}});
    b.collider = {{"type", "SphereCollider"}, {"radius", Round(h * 0.28f)}, {"center", Vec(0, h * 0.28f, 0)}};
  } else {
    // A kind this builder does not know: a plain lumpy stone of its size.
    add("Stone", {0, r * 0.3f, 0}, Rock(r, index, c));
    b.collider = {{"type", "SphereCollider"}, {"radius", Round(r * 0.8f)}};
  }
  return b;
}

// The index names the object and also picks its variation in BuildProp.
json Prop(const PlacedProp& p, int index) {
  PropBuild b = BuildProp(p, index);
  json components = json::array();
  if (!b.collider.is_null()) components.push_back(b.collider);
  return {{"name", "Prop" + std::to_string(index)},
          {"position", Vec(Round(p.position.x), Round(p.position.y), Round(p.position.z))},
          {"rotation", Rotation(p.heading)},
          {"components", components},
          {"children", b.parts}};
}

}  // namespace

// The paths depend on the id alone: "dunes" gives terrain/dunes.png, models/dunes_road.gltf and
// terrain/dunes_surface.png. Two levels with one id would share their files.
LevelAssetPaths AssetPathsFor(const std::string& id) {
  return {"terrain/" + id + ".png", "models/" + id + "_road.gltf", "terrain/" + id + "_surface.png"};
}

// Takes a zero-based index but numbers files from one, in step with the object names: index 0 is
// _water1 and belongs to River1.
std::string WaterPathFor(const std::string& id, std::size_t index) {
  return "models/" + id + "_water" + std::to_string(index + 1) + ".gltf";
}

json SceneFragment(const BuiltLevel& level) {
  const LevelDesign& d = level.design;
  const LevelLayout& l = level.layout;
  // The layout must already have its theme set, as the pointer is followed without a check.
  const Theme& theme = *l.theme;
  const LevelAssetPaths paths = AssetPathsFor(d.id);
  const std::string root = d.id;
  json children = json::array();

  const GroundPaint paint = GroundPaintFor(level);
  // The surface map repeats the terrain's sizes so that both cover the same ground. Unlike the
  // other colours, the patch goes out as three plain numbers, which are rounded but not clamped to
  // 0..1.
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
                     {{"type", "TerrainCollider"}, {"material", {{"friction", Round(theme.friction)}}}},
                     {{"type", "SurfaceMap"},
                      {"map", paths.surfaces},
                      {"sizeX", d.terrain.sizeX},
                      {"sizeZ", d.terrain.sizeZ}}})}});
  children.push_back(Bounds(level.terrain));
  children.push_back(
      {{"name", "Road"},
       {"components",
        json::array(
            {Mesh("Model", {{"model", paths.road}, {"static", true}, {"castShadows", false}, {"detail", 1}},
                  "#ffffff")})}});
  const Weather& w = theme.weather;
  // The weather sets how high the sun stands, while its compass direction is the same 35 degrees
  // in every level. The sky's colour serves as the ambient light.
  children.push_back({{"name", "Sun"},
                      {"rotation", Vec(w.sunElevation, 35, 0)},
                      {"components", json::array({{{"type", "Light"},
                                                   {"color", Hex(w.sun)},
                                                   {"intensity", Round(w.sunIntensity)},
                                                   {"ambientColor", Hex(theme.sky)},
                                                   {"ambientIntensity", Round(w.ambient)}}})}});
  children.push_back({{"name", "Fog"},
                      {"components", json::array({{{"type", "Fog"},
                                                   {"color", Hex(theme.fog)},
                                                   {"start", Round(w.fogStart)},
                                                   {"end", Round(w.fogEnd)},
                                                   {"matchSky", false}}})}});

  // The checkpoint chain: only the first gate is active; each pass opens the next.
  json gates = json::array();
  // Must match the root's name and the "Checkpoints" group added below; renaming either one breaks
  // the gates' link to their chain.
  const std::string chain = root + "/Checkpoints";
  // The trigger reaches 2 m past each road edge and from the ground to 8 m, so it takes in the
  // posts at 1.5 m and the banner's top at 7 m. It must stay the first component, since the finish
  // gate replaces it by position.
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
  // The gates' order in the list is the order of the chain.
  for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
    const Gate& g = l.checkpoints[i];
    gates.push_back(gate("Checkpoint" + std::to_string(i + 1), g.position, g.heading, g.halfWidth, i == 0,
                         "#ff8a1a", false));
  }
  // The finish gate stands on the finish line; its own trigger lies past the finish zone, which
  // stops the vehicle first.
  json finishGate = gate("FinishGate", l.finish.position, l.finish.heading, l.finish.halfWidth,
                         l.checkpoints.empty(), "#fafafa", true);
  // Local z runs along the road. The finish zone fills kFinishEntry to kFinishEntry +
  // kFinishLength past the line, and half the gate's depth on top puts this trigger's near face at
  // the zone's end. With an entry of 2 and a length of 10, the zone would be 2 to 12 and the
  // trigger 12 to 16.
  finishGate["components"][0] =
      Trigger({2 * l.finish.halfWidth + 4, 8, kGateDepth}, {0, 4, kFinishEntry + kFinishLength + kGateDepth / 2});
  // Added last to close the chain. It starts active when there are no checkpoints, as it is then
  // also the first gate.
  gates.push_back(finishGate);
  children.push_back({{"name", "Checkpoints"}, {"children", gates}});

  // At() clamps to the route, so a finish close to the end still gets a point on the road. Height
  // and heading are taken at this middle point and not at the finish line.
  const RouteSample mid = level.route.At(l.finish.s + kFinishEntry + kFinishLength / 2);
  children.push_back(
      {{"name", "Finish"},
       {"position", AtRounded({mid.position.x, level.route.SurfaceAt(mid.s, 0), mid.position.z})},
       {"rotation", Rotation(HeadingOf(mid.tangent))},
       {"components", json::array({Trigger({2 * mid.halfWidth + 6, 8, kFinishLength}, {0, 4, 0}),
                                   {{"type", "FinishLevel"}}})}});

  auto zones = [&](const std::vector<Zone>& list, const char* group, const char* item,
                   const char* component) {
    // Named by what they are (the design's own by the group), numbered within each kind.
    json objects = json::array();
    // Fresh for each call, so numbering restarts in each group. A missing kind starts at 0 and is
    // raised before use: water, unnamed, water in the failure list become water1, Failure1,
    // water2.
    std::map<std::string, int> counts;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The object sits at the box's middle, not on the ground, so its trigger needs no offset.
      const Box& b = list[i].box;
      const std::string kind = list[i].kind.empty() ? item : list[i].kind;
      objects.push_back({{"name", kind + std::to_string(++counts[kind])},
                         {"position", AtRounded(b.center)},
                         {"rotation", Rotation(b.heading)},
                         {"components", json::array({Trigger(b.size, {0, 0, 0}), {{"type", component}}})}});
    }
    // The group is written even when its list is empty.
    children.push_back({{"name", group}, {"children", objects}});
  };
  zones(l.failureZones, "FailureZones", "Failure", "PlaneGameOver");
  zones(l.removalZones, "RemovalZones", "Removal", "DestroyObj");

  // Each river's surface, coloured and faded by the depth under it, placed at its centre.
  json water = json::array();
  for (std::size_t i = 0; i < l.waters.size(); ++i)
    water.push_back({{"name", "River" + std::to_string(i + 1)},
                     {"position", AtRounded(l.waters[i].center)},
                     {"components", json::array({Mesh("Model",
                                                      {{"model", WaterPathFor(d.id, i)},
                                                       {"transparent", true},
                                                       {"unlit", true},
                                                       {"castShadows", false},
                                                       {"static", true}},
                                                      "#ffffff")})}});
  children.push_back({{"name", "Water"}, {"children", water}});

  json pickups = json::array();
  for (std::size_t i = 0; i < l.pickups.size(); ++i) {
    const PlacedPickup& p = l.pickups[i];
    // Crates and barrels alternate but share one count, giving Crate1, Barrel2, Crate3.
    const bool barrel = i % 2 == 1;
    // Pickups are moved by their rigid body, so their meshes are not marked static. The barrel's
    // box collider is 0.9 wide to match its radius of 0.45.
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
  // Since the index drives seeds and variations, inserting or removing a prop renames and reshapes
  // those after it.
  for (std::size_t i = 0; i < l.props.size(); ++i) props.push_back(Prop(l.props[i], static_cast<int>(i + 1)));
  children.push_back({{"name", "Props"}, {"children", props}});

  json waypoints = json::array();
  for (const Point3& p : l.waypoints) waypoints.push_back(AtRounded(p));
  // The root has no position of its own, so its children's positions are map coordinates. It
  // starts inactive, and everything under it waits until the level is switched on.
  json rootObject = {{"name", root},
                     {"active", false},
                     {"components", json::array({{{"type", "LevelRoute"}, {"waypoints", waypoints}}})},
                     {"children", children}};
  return json{{"objects", json::array({rootObject})}};
}

}  // namespace leveltool
