// The game's 25 levels as committed: each design passes its checks, the heightmap, road and
// scene file beside it are what the tool makes of the design today, and the scene file loads
// through the engine with the game's own components in the shape the level scene expects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "gameplay/Checkpoints.h"
#include "gameplay/DestroyObj.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/PlaneGameOver.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/image/Heightmap.h"
#include "platform/image/ImageAssets.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Terrain.h"
#include "platform/core/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/VehicleTypes.h"
#include "tools/leveltool/BuiltLevel.h"
#include "tools/leveltool/LevelCheck.h"
#include "tools/leveltool/RoadMesh.h"
#include "tools/leveltool/SceneFragment.h"
#include "tools/leveltool/SurfacePaint.h"
#include "tools/leveltool/WaterMesh.h"

namespace leveltool {
namespace {

// The build must define OFFROAD_SOURCE_DIR. The tests read designs and assets straight from the
// source tree, so they judge the files as they lie there.
const std::filesystem::path kSource = OFFROAD_SOURCE_DIR;
const std::filesystem::path kAssets = kSource / "assets";

// Pads to two digits, so 3 gives "Level03". The result serves as file stem, scene name and test
// name alike.
std::string Id(int n) {
  char id[16];
  std::snprintf(id, sizeof id, "Level%02d", n);
  return id;
}

// Opened as binary so that line ends are compared as stored. A file that cannot be opened gives an
// empty string and so shows up as a mismatch with what the tool makes.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LevelFiles : public ::testing::TestWithParam<int> {
 protected:
  // Runs once, before the first level: the loaders and component types must be registered before
  // the tests read images and build scenes from files.
  static void SetUpTestSuite() {
    engine::RegisterImageAssetLoaders();
    engine::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterVehicleTypes();
    RegisterGameplayTypes();
  }
};

// Builds the level again in memory and compares the result with the files beside the design. A
// changed design and a changed builder therefore both fail here until the files are built again.
TEST_P(LevelFiles, DesignPassesItsChecksAndItsFilesAreUpToDate) {
  const std::string id = Id(GetParam());
  DesignResult read = ReadLevelDesign(kSource / "content" / "levels" / (id + ".json"));
  ASSERT_TRUE(read) << read.error();
  auto level = BuildLevel(std::move(*read));
  // One failure for each problem, without stopping, so the file comparisons below still run.
  for (const std::string& p : CheckLevel(level->design, level->route, level->terrain, level->layout))
    ADD_FAILURE() << p;

  const LevelAssetPaths paths = AssetPathsFor(id);
  const auto heightmap = engine::Heightmap::Load(
      kAssets / paths.heightmap,
      {level->design.terrain.sizeX, level->design.terrain.sizeZ, level->design.terrain.heightScale});
  ASSERT_TRUE(heightmap) << paths.heightmap;
  // Compares the 16-bit samples themselves, which need no tolerance, unlike heights in metres.
  const std::vector<std::uint16_t> expected = level->terrain.Quantized();
  // The sizes are compared first because expected is indexed with the heightmap's own width; a
  // different size would read the wrong samples or run past the end. Once same is false both loops
  // stop, so a stale map gives one failure and not thousands.
  bool same = heightmap->width() == level->terrain.Width() && heightmap->height() == level->terrain.Height();
  for (int r = 0; same && r < heightmap->height(); ++r)
    for (int c = 0; same && c < heightmap->width(); ++c)
      same = heightmap->SampleAt(c, r) == expected[static_cast<std::size_t>(r) * heightmap->width() + c];
  EXPECT_TRUE(same) << paths.heightmap << " is stale: run leveltool build";
  EXPECT_EQ(Slurp(kAssets / paths.road), RoadGltf(*level)) << paths.road << " is stale";
  // A level has one water file for each river, named by the river's index. A level without rivers
  // skips this.
  for (std::size_t i = 0; i < level->route.Rivers().size(); ++i)
    EXPECT_EQ(Slurp(kAssets / WaterPathFor(id, i)), WaterGltf(*level, i)) << WaterPathFor(id, i) << " is stale";
  const SurfaceGrid surfaces = PaintSurfaces(*level);
  // The surface map is stored as an image like the heightmap, so the same loader reads it.
  // SampleAt is what gets compared, sample by sample.
  const auto surfaceMap = engine::Heightmap::Load(
      kAssets / paths.surfaces, {level->design.terrain.sizeX, level->design.terrain.sizeZ, 65535});
  ASSERT_TRUE(surfaceMap) << paths.surfaces;
  bool sameSurfaces = surfaceMap->width() == surfaces.width && surfaceMap->height() == surfaces.height;
  for (int r = 0; sameSurfaces && r < surfaces.height; ++r)
    for (int c = 0; sameSurfaces && c < surfaces.width; ++c)
      sameSurfaces = surfaceMap->SampleAt(c, r) == surfaces.samples[static_cast<std::size_t>(r) * surfaces.width + c];
  EXPECT_TRUE(sameSurfaces) << paths.surfaces << " is stale: run leveltool build";
  // Every stretch of other ground lies on the road where the route says, fords with water a
  // wheel can drive through; the start is on firm road.
  auto centre = [&](float s) {
    const RouteSample c = level->route.At(s);
    // A grid of n samples has n - 1 steps between the map's edges, hence width - 1. With a 200 m
    // map and 129 samples, x = 100 gives 100 / 200 * 128 = 64, the middle column; x = 200 gives
    // 128, the last one.
    return surfaces.At(static_cast<int>(std::lround(c.position.x / level->design.terrain.sizeX * (surfaces.width - 1))),
                       static_cast<int>(std::lround(c.position.z / level->design.terrain.sizeZ * (surfaces.height - 1))));
  };
  EXPECT_EQ(centre(level->layout.spawnOnRoute.s).surface, engine::Surface::Road);
  // Each theme's roads carry its own ground (the forest's only by its fords).
  const std::map<std::string, std::vector<engine::Surface>> themeGround = {
      {"desert", {engine::Surface::Sand}},
      {"mud", {engine::Surface::Mud, engine::Surface::Water}},
      {"snow", {engine::Surface::Ice}},
      {"mountain", {engine::Surface::Gravel}},
      {"canyon", {engine::Surface::Gravel, engine::Surface::Rock}}};
  // A theme that is not in the table, such as the forest, has no ground demanded of it here; its
  // stretches are still checked below.
  if (auto it = themeGround.find(level->design.theme); it != themeGround.end()) {
    const std::vector<SurfaceStretch> stretches = RoadStretches(*level);
    for (engine::Surface wanted : it->second)
      EXPECT_TRUE(std::any_of(stretches.begin(), stretches.end(),
                              [&](const SurfaceStretch& st) { return st.surface == wanted; }))
          << level->design.theme << " without " << engine::TraitsOf(wanted).name << ": " << DescribeStretches(stretches);
  }
  for (const SurfaceStretch& stretch : RoadStretches(*level)) {
    // Looks at the middle of the stretch, away from its ends where the neighbouring ground begins:
    // a stretch from 40 to 60 m is looked up at 50 m.
    const engine::GroundContact g = centre((stretch.from + stretch.to) / 2);
    EXPECT_EQ(g.surface, stretch.surface) << DescribeStretches({stretch});
    if (stretch.surface == engine::Surface::Water) {
      EXPECT_GT(g.waterDepth, 0.1f);
      EXPECT_LT(g.waterDepth, 0.8f);
    }
  }
  // Both sides are compared as parsed JSON, so white space and the order of keys in the file do
  // not matter, only names, values and the order of arrays.
  EXPECT_EQ(nlohmann::json::parse(Slurp(kAssets / "levels" / (id + ".json"))), SceneFragment(*level))
      << "levels/" << id << ".json is stale: run leveltool build";
}

// Builds the scene from its file alone, without the design, and checks the names, components and
// active flags that it must have before activation. Only at the end is the root made active, so
// the checks on inactive state must stay above that step.
TEST_P(LevelFiles, SceneFileLoadsAsALevelTheLevelSceneCanRun) {
  const std::string id = Id(GetParam());
  // Each level gets an engine of its own, so no scene carries over from one level to the next.
  // SetUpEngine comes before the scene is built in it.
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(engine);
  auto document = engine::ReadSceneFile(kAssets / "levels" / (id + ".json"));
  ASSERT_TRUE(document) << document.error();
  const engine::Result<engine::Scene*> built = engine::BuildScene(engine, id, *document, id, kAssets);
  ASSERT_TRUE(built) << built.error();
  ASSERT_EQ((*built)->roots().size(), 1u);
  engine::GameObject* root = (*built)->roots()[0];
  EXPECT_FALSE(root->activeSelf()) << "levels stay inactive until the controller picks one";

  const LevelRoute* route = root->GetComponent<LevelRoute>();
  ASSERT_NE(route, nullptr);
  EXPECT_GE(route->waypoints.size(), 4u);

  // The chain: one trigger gate a checkpoint, all pointing at the chain, only the first active,
  // and the last one standing past the finish zone.
  engine::GameObject* chain = root->FindChild("Checkpoints");
  ASSERT_NE(chain, nullptr);
  // At least two gates: one for a checkpoint and the one past the finish.
  ASSERT_GE(chain->children().size(), 2u);
  for (std::size_t i = 0; i < chain->children().size(); ++i) {
    engine::GameObject* gate = chain->children()[i];
    const Checkpoints* cp = gate->GetComponent<Checkpoints>();
    ASSERT_NE(cp, nullptr) << gate->name;
    // The gate refers to its parent, not to the next gate.
    EXPECT_EQ(cp->cp.Get(), chain) << gate->name;
    const auto* trigger = gate->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr) << gate->name;
    EXPECT_TRUE(trigger->isTrigger) << gate->name;
    // Index 0 must be active and the rest inactive, so both a sleeping first gate and a second one
    // awake at the start fail.
    EXPECT_EQ(gate->activeSelf(), i == 0) << gate->name;
  }
  EXPECT_EQ(chain->children().back()->name, "FinishGate");

  engine::GameObject* finish = root->FindChild("Finish");
  ASSERT_NE(finish, nullptr);
  EXPECT_NE(finish->GetComponent<FinishLevel>(), nullptr);
  // The second argument is a null pointer that is never followed; only its type matters, as it
  // names the component class to look for. An ASSERT in here leaves just the lambda, so the
  // removal zones are still checked when the failure zones are wrong.
  auto expectZones = [&](const char* group, auto* kind) {
    using Kind = std::remove_pointer_t<decltype(kind)>;
    engine::GameObject* zones = root->FindChild(group);
    ASSERT_NE(zones, nullptr) << group;
    ASSERT_FALSE(zones->children().empty()) << group << " holds at least the world's floor";
    for (engine::GameObject* z : zones->children()) {
      EXPECT_NE(z->GetComponent<Kind>(), nullptr) << z->name;
      EXPECT_TRUE(z->GetComponent<engine::BoxCollider>()->isTrigger) << z->name;
    }
  };
  expectZones("FailureZones", static_cast<PlaneGameOver*>(nullptr));
  expectZones("RemovalZones", static_cast<DestroyObj*>(nullptr));
  // An empty Pickups group passes, but the group itself must exist.
  for (engine::GameObject* p : root->FindChild("Pickups")->children()) EXPECT_EQ(p->tag, "pickup") << p->name;

  // Heavy data waits for activation: the terrain reads its heightmap then, not at load.
  engine::Terrain* terrain = root->FindChild("Terrain")->GetComponent<engine::Terrain>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->loaded(), nullptr);
  root->SetActive(true);
  // The frames give the newly active components their turn to load; the heightmap is looked for
  // only after them.
  engine.RunFrames(2);
  ASSERT_NE(terrain->loaded(), nullptr) << "the heightmap did not load";
  // A map read as one constant value would have equal bounds, so this also catches a flat terrain.
  EXPECT_GT(terrain->loaded()->maxHeight(), terrain->loaded()->minHeight());
  const auto* surfaces = root->FindChild("Terrain")->GetComponent<engine::SurfaceMap>();
  ASSERT_NE(surfaces, nullptr);
  // Asks the loaded component at a world position, whereas the test above asks the painted grid;
  // both must agree that the level starts on road.
  EXPECT_EQ(surfaces->At(route->waypoints.front()).surface, engine::Surface::Road) << "the start is on the road";
}

// The drawn water over a point of the map: its height and opacity, from the triangle of the water
// mesh that lies over it; none where no water is drawn.
struct DrawnWater {
  // Tells "no water here" apart from water at height 0 with no opacity, which would otherwise look
  // the same.
  bool found = false;
  float y = 0, alpha = 0;
};
struct DrawnRiver {
  // Borrowed from the river's renderer, so the scene must stay alive while the list is in use.
  const engine::MeshData* mesh;
  engine::Vector3 at;  // where the river's object stands: its mesh's origin
};
// Looks straight down and tests the point against each triangle by its weights towards the three
// corners. For corners (0, 0), (4, 0), (0, 4) and the point (1, 1), area is 16, wb and wc are 4 /
// 16 = 0.25 and wa is 0.5: none is negative, so the point is inside. The first triangle that holds
// the point wins, so where water overlaps the order of rivers and indices decides.
DrawnWater WaterOver(const std::vector<DrawnRiver>& rivers, float worldX, float worldZ) {
  for (const DrawnRiver& river : rivers) {
    const engine::MeshData& mesh = *river.mesh;
    // Undoes the object's position only. The result is right as long as river objects are neither
    // turned nor scaled.
    const float x = worldX - river.at.x, z = worldZ - river.at.z;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const engine::MeshVertex& a = mesh.vertices[mesh.indices[i]];
      const engine::MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
      const engine::MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
      const float area = (b.position.x - a.position.x) * (c.position.z - a.position.z) -
                         (c.position.x - a.position.x) * (b.position.z - a.position.z);
      // A triangle that is upright or has shrunk to a line covers nothing seen from above, and its
      // area would be a division by nearly zero. The sign of area depends on the winding and
      // cancels out in the weights, so both windings work.
      if (std::fabs(area) < 1e-6f) continue;
      const float wb = ((x - a.position.x) * (c.position.z - a.position.z) -
                        (c.position.x - a.position.x) * (z - a.position.z)) /
                       area;
      const float wc = ((b.position.x - a.position.x) * (z - a.position.z) -
                        (x - a.position.x) * (b.position.z - a.position.z)) /
                       area;
      const float wa = 1 - wb - wc;
      // The small allowance keeps a point on an edge shared by two triangles from being lost to
      // rounding in both.
      if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
      // Height and opacity are blended with the same weights, and the division brings a byte's
      // range to 0 to 1. Weights 0.5, 0.25, 0.25 with corner values 255, 255, 127 give 223 / 255,
      // about 0.87.
      return {true, river.at.y + wa * a.position.y + wb * b.position.y + wc * c.position.y,
              (wa * a.a + wb * b.a + wc * c.a) / 255.0f};
    }
  }
  return {};
}

// Wherever a vehicle on the ground would be inside a failure zone of deep water, a nearly opaque
// water surface is drawn over it, above the zone; every ford on the route shows the road through a
// film of water a wheel can drive through.
TEST_P(LevelFiles, DeepWaterThatEndsARunIsDrawnAsWaterAndFordsAsShallowWater) {
  const std::string id = Id(GetParam());
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(engine);
  auto document = engine::ReadSceneFile(kAssets / "levels" / (id + ".json"));
  ASSERT_TRUE(document) << document.error();
  const engine::Result<engine::Scene*> built = engine::BuildScene(engine, id, *document, id, kAssets);
  ASSERT_TRUE(built) << built.error();
  engine::GameObject* root = (*built)->roots()[0];
  // Without activation and a few frames the terrain has no heightmap yet, and the ground pointer
  // below would be null.
  root->SetActive(true);
  engine.RunFrames(2);
  const engine::Heightmap* ground = root->FindChild("Terrain")->GetComponent<engine::Terrain>()->loaded();
  ASSERT_NE(ground, nullptr);
  std::vector<DrawnRiver> water;
  for (engine::GameObject* river : root->FindChild("Water")->children()) {
    const auto* look = river->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(look && look->mesh()) << id << ": " << river->name << "'s mesh did not load";
    // The mesh is in the river's own coordinates, so its position is kept with it for WaterOver to
    // subtract.
    water.push_back({look->mesh().get(), river->transform().position()});
  }

  int deepZones = 0;
  for (engine::GameObject* zone : root->FindChild("FailureZones")->children()) {
    // Only zones whose name starts with "DeepWater" are meant here; other failure zones need no
    // water above them.
    if (zone->name.rfind("DeepWater", 0) != 0) continue;
    ++deepZones;
    ASSERT_FALSE(water.empty()) << zone->name << " with no water drawn in the level";
    const engine::Vector3 size = zone->GetComponent<engine::BoxCollider>()->size;
    // Position is the middle of the box, so half its height leads to the top: a box 3 m high at -2
    // ends at -0.5.
    const float top = zone->transform().position().y + size.y / 2;
    int wet = 0;
    // Walks the footprint in one-metre steps in the zone's own axes, so a turned zone is covered
    // along its sides. A 10 m side gives 11 points, from -5 to 5.
    for (float a = -size.x / 2; a <= size.x / 2; a += 1)
      for (float b = -size.z / 2; b <= size.z / 2; b += 1) {
        const engine::Vector3 p = zone->transform().TransformPoint({a, 0, b});
        const float floor = ground->HeightAt(p.x, p.z);
        // A vehicle on the ground here has its body above the zone (no chassis rides lower than
        // kLowestBody over the ground under it).
        constexpr float kLowestBody = 0.25f;
        // With the top at 3, ground at 2.8 gives 3.05 and is skipped, while ground at 2.5 gives
        // 2.75 and must have water drawn over it.
        if (floor + kLowestBody >= top) continue;
        ++wet;
        const DrawnWater w = WaterOver(water, p.x, p.z);
        // Must stop here when nothing is found: the height and opacity tested next would be mere
        // defaults.
        ASSERT_TRUE(w.found) << zone->name << ": no water drawn over (" << p.x << ", " << p.z << ")";
        EXPECT_GE(w.y, top) << zone->name << " at (" << p.x << ", " << p.z << ")";
        EXPECT_GE(w.alpha, kDeepWaterAlpha)
            << zone->name << " at (" << p.x << ", " << p.z << "): " << w.y - floor << " m deep";
      }
    // If every point had been skipped, the loop would have passed without testing anything.
    EXPECT_GT(wet, 0) << zone->name << " lies wholly under the ground";
  }

  const LevelRoute* route = root->GetComponent<LevelRoute>();
  const auto* surfaces = root->FindChild("Terrain")->GetComponent<engine::SurfaceMap>();
  int fordPoints = 0;
  for (std::size_t i = 0; i + 1 < route->waypoints.size(); ++i) {
    const engine::Vector3 a = route->waypoints[i], b = route->waypoints[i + 1];
    // Takes t from 0 to 0.9. The end of a segment is left to the next one, whose start it is, so
    // shared waypoints are not tested twice.
    for (float t = 0; t < 1; t += 0.1f) {
      const engine::Vector3 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
      // The ford proper, not its last centimetres where the road climbs out.
      const engine::GroundContact under = surfaces->At(p);
      if (under.surface != engine::Surface::Water || under.waterDepth < 0.1f) continue;
      ++fordPoints;
      ASSERT_FALSE(water.empty()) << id << ": a ford with no water drawn";
      const DrawnWater w = WaterOver(water, p.x, p.z);
      ASSERT_TRUE(w.found) << "no water drawn over the ford at (" << p.x << ", " << p.z << ")";
      // Measured from the drawn surface down to the loaded ground, independently of the depth that
      // the surface map reports, so the two sources are held against each other.
      const float depth = w.y - ground->HeightAt(p.x, p.z);
      EXPECT_GT(depth, 0.05f) << "the ford at (" << p.x << ", " << p.z << ") is drawn dry";
      EXPECT_GT(w.alpha, 0.2f) << "the ford at (" << p.x << ", " << p.z << ")";
      // The same constant divides the two kinds of water: deep zones must reach it and fords must
      // stay below it, so moving it affects both checks.
      EXPECT_LT(w.alpha, kDeepWaterAlpha) << "the ford at (" << p.x << ", " << p.z << ") hides the road";
    }
  }
  // Compares two yes-or-no answers, so a level with neither passes and a level with only one of
  // them fails.
  EXPECT_EQ(deepZones > 0, fordPoints > 0) << id << ": deep water beside a ford, and a ford in every river";
}

// Range leaves out its end, so this runs 1 to 25. The generator names the tests after the levels,
// which lets a single level be picked by a filter.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelFiles, ::testing::Range(1, 26),
                         [](const ::testing::TestParamInfo<int>& info) { return Id(info.param); });

}  // namespace
}  // namespace leveltool
