/*
 * Loads scenes and meshes from small made-up files and checks what reaches the components. The
 * fixture points the scene manager at a temporary assets folder, where a test writes W.json, loads
 * it by name and steps the engine before it looks at cameras, lights, meshes and terrain. That
 * folder setting is shared by the process, so it is put back after each test. The remaining tests
 * need no scene: they check the geometry of generated shapes and read a tiny glTF triangle from
 * disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/image/Heightmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/GltfLoader.h"
#include "platform/render/Light.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Terrain.h"
#include "platform/render/WorldScan.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class WorldComponentsTest : public ::testing::Test {
 protected:
  // Render types are registered before any scene is loaded, and both subfolders exist before files
  // are written into them, because an ofstream does not create folders.
  void SetUp() override {
    RegisterRenderTypes();
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "terrain");
    SceneManager::SetAssetsFolder(dir);
    std::vector<std::uint16_t> samples(5 * 5, 0);
    // Row 2, column 2 of the 5 x 5 grid: 2 * 5 + 2 = 12. It holds the largest 16-bit value, so
    // this point stands at the terrain's full heightScale.
    samples[12] = 65535;  // a peak in the middle
    ASSERT_EQ(SaveHeightmapPng(dir / "terrain" / "peak.png", 5, 5, samples).error(), "");
  }
  // Later tests in the same process would otherwise look for assets in a temporary folder that
  // belongs to this one.
  void TearDown() override { SceneManager::SetAssetsFolder(fs::path(OFFROAD_SOURCE_DIR) / "assets"); }
  void WriteScene(const std::string& objects) {
    // Takes a comma-separated list of objects without brackets. The temporary stream closes at the
    // end of the statement, so the file is complete before it is loaded; a second call overwrites
    // it.
    std::ofstream(dir / "scenes" / "W.json") << R"({"objects": [)" << objects << "]}";
  }

  TempFolder folder{"world"};
  // Initialised from folder, so it must stay declared after it.
  const fs::path dir = folder.Path();
  Engine engine;
};

// The values differ from one another so that a field that lands in the wrong place shows. The two
// cameras have depths 2 and 1, and Level is the last root and starts inactive, which the first
// test relies on.
constexpr const char* kWorld = R"(
  {"name": "Main", "components": [{"type": "Camera", "fieldOfView": 50, "farClip": 800, "depth": 2,
                                   "skyTopColor": "#2050A0", "clearMode": "Sky"}]},
  {"name": "Other", "components": [{"type": "Camera", "depth": 1, "clearMode": "SolidColor"}]},
  {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "intensity": 1.2, "shadows": false}]},
  {"name": "Haze", "components": [{"type": "Fog", "start": 20, "end": 300, "matchSky": false}]},
  {"name": "Ring", "components": [{"type": "MeshRenderer", "shape": "Torus", "radius": 3, "tubeRadius": 0.25,
                                   "color": "#FFCC00", "unlit": true, "static": true}]},
  {"name": "Level", "active": false, "children": [
    {"name": "Ground", "components": [{"type": "Terrain", "heightmap": "terrain/peak.png", "sizeX": 40, "sizeZ": 40,
                                       "heightScale": 12, "slopeStart": 35}]}]}
)";

TEST_F(WorldComponentsTest, SceneFieldsReachTheComponentsAndHeavyDataWaitsForActivation) {
  WriteScene(kWorld);
  ASSERT_EQ(SceneManager::LoadSceneNow("W").error(), "");
  // One step after loading, before the scan.
  engine.Step();

  WorldScan scan = WorldScan::Collect();
  ASSERT_EQ(scan.cameras.size(), 2u);
  Camera* main = scan.mainCamera();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject().name, "Main");
  EXPECT_FLOAT_EQ(main->fieldOfView, 50);
  EXPECT_FLOAT_EQ(main->farClip, 800);
  EXPECT_EQ(main->clearMode, CameraClear::Sky);
  EXPECT_NEAR(main->skyTopColor.b, 0xA0 / 255.0f, 1e-4f);
  EXPECT_EQ(scan.cameras[1]->clearMode, CameraClear::SolidColor);

  Light* sun = Light::Main();
  ASSERT_NE(sun, nullptr);
  EXPECT_FALSE(sun->shadows);
  // The downward part of a 50 degree pitch is -sin 50 = -0.766, just under the bound.
  EXPECT_LT(sun->Direction().y, -0.7f);  // pitched 50 degrees down
  ASSERT_NE(Fog::Main(), nullptr);
  EXPECT_FLOAT_EQ(Fog::Main()->end, 300);

  ASSERT_EQ(scan.meshes.size(), 1u);
  MeshRenderer* ring = scan.meshes[0];
  EXPECT_TRUE(ring->unlit);
  EXPECT_TRUE(ring->isStatic);
  ASSERT_TRUE(ring->mesh());
  // The ring's radius plus its tube's: 3 + 0.25.
  EXPECT_NEAR(ring->boundingRadius(), 3.25f, 1e-3f);

  // The inactive level's terrain is neither scanned nor read until it is switched on.
  EXPECT_TRUE(scan.terrains.empty());
  // Reached as the last root of the scene, so an object added after Level in the JSON would break
  // this.
  GameObject* level = GameObject::Find("Main")->scene()->roots().back();
  ASSERT_EQ(level->name, "Level");
  auto* ground = level->children()[0]->GetComponent<Terrain>();
  EXPECT_EQ(ground->loaded(), nullptr);
  level->SetActive(true);
  // No step comes between: switching the level on has to load the height data at once.
  ASSERT_NE(ground->loaded(), nullptr);
  // Five samples over 40 units lie 10 apart, so sample (2, 2) is at (20, 20) and full height there
  // is 12.
  EXPECT_FLOAT_EQ(ground->loaded()->HeightAt(20, 20), 12);
  EXPECT_FLOAT_EQ(ground->loaded()->extent().sizeX, 40);
  EXPECT_EQ(WorldScan::Collect().terrains.size(), 1u);
}

// Camera::Main is the enabled camera of the highest depth; of equals, the first in hierarchy order.
TEST_F(WorldComponentsTest, TheMainCameraIsTheDeepestEnabledOneAndOfEqualsTheFirst) {
  WriteScene(kWorld);
  ASSERT_EQ(SceneManager::LoadSceneNow("W").error(), "");
  engine.Step();
  EXPECT_EQ(Camera::Main()->gameObject().name, "Main");
  GameObject::Find("Main")->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(Camera::Main()->gameObject().name, "Other");
  // Of two cameras of one depth, the first in hierarchy order: "Other" until it hangs under "Late".
  GameObject* late = GameObject::Create("Late");
  // The same depth as Other's, so from here only hierarchy order can decide between the two.
  late->AddComponent<Camera>()->depth = 1;
  EXPECT_EQ(Camera::Main()->gameObject().name, "Other");
  // A parent comes before its children, so Late now wins the tie although nothing else about
  // either camera changed.
  GameObject::Find("Other")->SetParent(late);
  EXPECT_EQ(Camera::Main()->gameObject().name, "Late");
  late->SetActive(false);  // and everything under it
  // Main is disabled and the other two are under an inactive object, so no camera is left and the
  // answer is null.
  EXPECT_EQ(Camera::Main(), nullptr);
}

// Each bad component is wrapped in an object named Thing, and the refusal must name that object as
// well as the bad value or file, so that whoever edits the scene can find it.
TEST_F(WorldComponentsTest, BadFilesAndValuesRefuseTheSceneNamingThem) {
  struct Case {
    const char* component;
    const char* expected;
  } cases[] = {
      {R"({"type": "Terrain", "heightmap": "terrain/none.png"})", "no file \"terrain/none.png\""},
      {R"({"type": "Terrain", "heightmap": "../peak.png"})", "not a path inside the assets folder"},
      {R"({"type": "MeshRenderer", "shape": "Pyramid"})", "unknown value \"Pyramid\""},
      {R"({"type": "MeshRenderer", "model": 3})", "expected a file path"},
      {R"({"type": "Camera", "clearMode": "Skybox"})", "Skybox"},
  };
  for (const Case& c : cases) {
    WriteScene(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}");
    // The same scene name is loaded on every round, with the file rewritten each time, so one
    // refusal must not affect the next load.
    const Status loaded = SceneManager::LoadSceneNow("W");
    ASSERT_FALSE(loaded) << c.component;
    const std::string& error = loaded.error();
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Judges each triangle by its corners taken in index order: their cross product must point to the
// same side as the first corner's stored normal. If the two disagreed, lighting and face culling
// would treat the face differently.
TEST(MeshPrimitives, ClosedShapesFaceOutwardAndFitTheirSizes) {
  struct Case {
    const char* name;
    MeshData mesh;
    float radius;  // expected bounding radius
    bool closed;   // every normal points away from the centre
  };
  // The radii follow from shapes centred on the origin. The box is sqrt(1 + 4 + 4) = 3, the plane
  // sqrt(9 + 16) = 5, and the cone sqrt(1 + 4), its base rim being 2 below the centre. The
  // capsule's 1.5 is half its height of 3, so that height includes the round ends. The torus is
  // not marked closed because normals inside its hole point towards the centre.
  const Case cases[] = {
      {"box", MakeBox({2, 4, 4}), 3, true},
      {"wedge", MakeWedge({2, 2, 2}), std::sqrt(3.0f), false},
      {"cylinder", MakeCylinder(1, 2, 16), std::sqrt(2.0f), true},
      {"sphere", MakeSphere(2, 16), 2, true},
      {"capsule", MakeCapsule(0.5f, 3, 16), 1.5f, true},
      {"plane", MakePlane({6, 8}), 5, false},
      {"torus", MakeTorus(3, 0.5f, 24), 3.5f, false},
      {"cone", MakeCone(1, 4, 7), std::sqrt(5.0f), true},
      {"rock", MakeRock(1.5f, 3), 1.5f, true},
      {"another rock", MakeRock(1.5f, 4), 1.5f, true},
      // No wider than the split rock (checked below), so its radius is its own.
      {"far rock", MakeRock(1.5f, 3, 1, false), MakeRock(1.5f, 3, 1, false).BoundingRadius(), true},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.mesh.indices.empty()) << c.name;
    ASSERT_EQ(c.mesh.indices.size() % 3, 0u) << c.name;
    EXPECT_NEAR(c.mesh.BoundingRadius(), c.radius, 1e-3f) << c.name;
    int against = 0, inward = 0;
    for (std::size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const MeshVertex &a = c.mesh.vertices[c.mesh.indices[i]], &b = c.mesh.vertices[c.mesh.indices[i + 1]],
                       &d = c.mesh.vertices[c.mesh.indices[i + 2]];
      const Vector3 facing = Cross(b.position - a.position, d.position - a.position);
      // A triangle with almost no area has no usable direction, and its near-zero dot product
      // would be counted as facing the wrong way.
      if (facing.Magnitude() < 1e-6f) continue;  // the poles' slivers
      if (Dot(facing, a.normal) <= 0) ++against;
      const Vector3 centre = (a.position + b.position + d.position) * (1.0f / 3);
      // The small negative bound lets rounding through where a face is almost edge-on to the
      // centre.
      if (c.closed && Dot(a.normal, centre) < -1e-4f) ++inward;
    }
    EXPECT_EQ(against, 0) << c.name;
    EXPECT_EQ(inward, 0) << c.name;
  }
  // A rock's lumps follow its seed: the same seed, the same stone.
  const auto corners = [](const MeshData& m) {
    // Only x is collected, and the lists are compared exactly, so the same seed must give the same
    // bits in the same vertex order.
    std::vector<float> xs;
    for (const MeshVertex& v : m.vertices) xs.push_back(v.position.x);
    return xs;
  };
  EXPECT_EQ(corners(MakeRock(1, 5)), corners(MakeRock(1, 5)));
  EXPECT_NE(corners(MakeRock(1, 5)), corners(MakeRock(1, 6)));
  // The far rock is the same stone in a quarter of the faces: every corner of it is a corner of
  // the split one, so it never pokes out past it.
  const MeshData split = MakeRock(1, 5), unsplit = MakeRock(1, 5, 1, false);
  // Splitting a face in four keeps its three corners, so the split rock has four times the indices
  // and contains each corner of the plain one.
  EXPECT_EQ(unsplit.indices.size() * 4, split.indices.size());
  for (const MeshVertex& v : unsplit.vertices)
    EXPECT_TRUE(std::any_of(split.vertices.begin(), split.vertices.end(), [&](const MeshVertex& s) {
      return (s.position - v.position).Magnitude() < 1e-5f;
    }));
  const MeshData wedge = MakeWedge({2, 2, 2});
  float top = -1;
  for (const MeshVertex& v : wedge.vertices)
    if (v.position.z < 0) top = std::max(top, v.position.y);
  EXPECT_FLOAT_EQ(top, -1);  // low end at -z sits on the ground
  // The slope and the underside are the only faces whose normals lean up or down. Four vertices
  // each means that neither shares vertices with its neighbours, which would blend the normals and
  // round the edges.
  int ramp = 0, bottom = 0;
  for (const MeshVertex& v : wedge.vertices) {
    if (v.normal.y > 0.1f) {
      ++ramp;
      EXPECT_LT(v.normal.z, -0.5f);  // the slope faces up and towards the low end
    }
    if (v.normal.y < -0.99f) ++bottom;
  }
  EXPECT_EQ(ramp, 4);
  EXPECT_EQ(bottom, 4);
}

// A triangle in a .gltf with its buffer as a data URI: three float positions, no normals,
// a red material; and a child node lifting it by 2 m.
constexpr const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}], "scene": 0,
  "nodes": [{"children": [1]}, {"mesh": 0, "translation": [0, 2, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]
})";

TEST(GltfLoader, ReadsATriangleWithNodeTransformAndMaterialColour) {
  const TempFolder dir("gltf");
  std::ofstream(dir / "tri.gltf") << kTriangleGltf;
  auto mesh = LoadGltfMesh(dir / "tri.gltf");
  ASSERT_TRUE(mesh) << mesh.error();
  ASSERT_EQ(mesh->vertices.size(), 3u);
  ASSERT_EQ(mesh->indices.size(), 3u);
  // The translation sits on the child node, so the expected heights show that the walk from the
  // scene's root applied it: a corner at y 0 in the file ends at 2, one at y 1 ends at 3.
  EXPECT_TRUE(ApproximatelyEqual(mesh->vertices[1].position, {1, 2, 0}));
  EXPECT_TRUE(ApproximatelyEqual(mesh->vertices[2].position, {0, 3, 0}));
  // The file has no normals, so the loader has to work one out from the flat face. Only its size
  // along z is checked, since either sign is square to the triangle.
  EXPECT_NEAR(std::abs(mesh->vertices[0].normal.z), 1, 1e-5f);  // a flat normal from the face
  // The material's factor of 1 becomes 255 in the vertex colour, and 0 stays 0.
  EXPECT_EQ(mesh->vertices[0].r, 255);
  EXPECT_EQ(mesh->vertices[0].g, 0);

  // The JSON breaks off in the middle of an array, so the parser itself fails; the message must
  // still carry the file's name.
  std::ofstream(dir / "broken.gltf") << R"({"asset": {"version": "2.0"}, "meshes": [)";
  std::string error = Refusal(LoadGltfMesh(dir / "broken.gltf"));
  EXPECT_NE(error.find("broken.gltf"), std::string::npos) << error;
  // Well-formed glTF with nothing in it to draw: refused as well, rather than returned as an empty
  // mesh.
  std::ofstream(dir / "empty.gltf") << R"({"asset": {"version": "2.0"}})";
  error = Refusal(LoadGltfMesh(dir / "empty.gltf"));
  EXPECT_NE(error.find("no triangles"), std::string::npos) << error;
  error = Refusal(LoadGltfMesh(dir / "missing.glb"));
}

}  // namespace
}  // namespace engine
