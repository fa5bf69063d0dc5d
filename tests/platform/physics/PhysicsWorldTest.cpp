#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Terrain.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, ABoxFallsOnTheFixedClockAndComesToRestOnTheGround) {
  Ground();
  GameObject* box = Body("Box", {0, 3, 0}, {1, 1, 1});
  engine_.RunFrames(1);
  EXPECT_EQ(world().stepCount(), 1u);
  // One step of free fall from rest: v = g dt, x = v dt (semi-implicit Euler).
  const float dt = 1.0f / 60;
  // 9.81 / 3600 is about 0.0027, so the box should be near 2.9973. Explicit Euler would still have
  // it at 3 after one step.
  EXPECT_NEAR(box->transform().position().y, 3 - 9.81f * dt * dt, 1e-5f);
  engine_.RunFor(3);
  // The ground's top is at y = 0 (centre -0.5, height 1), so a box of height 1 rests with its
  // centre at 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().Magnitude(), 0, 0.05f);
  // One step from the first frame plus 3 s * 60 = 180.
  EXPECT_EQ(world().stepCount(), 181u);
}

TEST_F(PhysicsWorldTest, TimeScaleZeroHoldsTheWorldAndALongFrameTakesAtMostTheEnginesFixedStepCount) {
  GameObject* box = Body("Box", {0, 10, 0}, {1, 1, 1});
  engine_.RunFrames(1);
  float held = box->transform().position().y;
  engine_.time().timeScale = 0;
  engine_.RunFrames(10);
  EXPECT_EQ(world().stepCount(), 1u);
  // Compared exactly: with no step taken, nothing may write the transform.
  EXPECT_EQ(box->transform().position().y, held);
  // A frame of 10 steps' time: the engine's most, the rest dropped.
  engine_.time().timeScale = 10;
  engine_.RunFrames(1);
  // The 1 is the step taken before the pause, so the paused frames added none and saved up no time
  // for this one.
  EXPECT_EQ(world().stepCount(), 1u + Engine::kMaxFixedSteps);
}

TEST_F(PhysicsWorldTest, KinematicSwitchHoldsAMovingBodyWhereItIsAndReleasesIt) {
  Ground();
  GameObject* box = Body("Box", {0, 0.5f, 0}, {1, 1, 1});
  auto* rb = box->GetComponent<Rigidbody>();
  engine_.RunFrames(30);
  rb->SetVelocity({5, 0, 0});
  engine_.RunFrames(10);
  // Without friction ten steps at 5 m/s would cover 0.83 m; asking for 0.3 m leaves room for the
  // ground to slow the box.
  ASSERT_GT(box->transform().position().x, 0.3f);
  rb->SetIsKinematic(true);
  Vector3 held = box->transform().position();
  engine_.RunFrames(60);
  EXPECT_TRUE(ApproximatelyEqual(box->transform().position(), held, 1e-5f));
  // Becoming kinematic clears the velocity, so the 5 m/s given above does not come back on
  // release.
  EXPECT_EQ(rb->velocity().Magnitude(), 0);
  // A kinematic body pushes a dynamic one without moving.
  GameObject* pushed = Body("Pushed", held + Vector3{0, 1.2f, 0}, {0.5f, 0.5f, 0.5f});
  engine_.RunFrames(60);
  // Half of the lower box (0.5) plus half of the upper one (0.25) puts the centres 0.75 apart.
  EXPECT_NEAR(pushed->transform().position().y, held.y + 0.75f, 0.03f);
  EXPECT_TRUE(ApproximatelyEqual(box->transform().position(), held, 1e-5f));
  // Moved from code while kinematic, it goes there; released, it falls again.
  box->transform().SetPosition({10, 4, 0});
  engine_.RunFrames(1);
  EXPECT_TRUE(ApproximatelyEqual(box->transform().position(), {10, 4, 0}));
  rb->SetIsKinematic(false);
  // Falling 3.5 m takes about 0.85 s; 90 frames give 1.5 s, enough to land and settle.
  engine_.RunFrames(90);
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, DeactivatedObjectsLeaveTheWorldAndComeBackWhereAndHowTheyWere) {
  GameObject* box = Body("Box", {0, 20, 0}, {1, 1, 1});
  box->GetComponent<Rigidbody>()->useGravity = false;
  box->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
  engine_.RunFrames(30);
  Vector3 left = box->transform().position();
  // 30 frames are half a second, so 2 m/s gives 1 m.
  EXPECT_NEAR(left.x, 1.0f, 1e-3f);
  box->SetActive(false);
  engine_.RunFrames(60);
  EXPECT_EQ(box->transform().position(), left);
  // Nothing meets it while it is away: a body dropped through its place falls on.
  GameObject* probe = Body("Probe", left + Vector3{0, 3, 0}, {0.5f, 0.5f, 0.5f});
  engine_.RunFrames(60);
  // In one second the probe falls about 5 m, from 3 m above the box's place to about 2 m below it.
  // Had it met the box it would have stopped 0.75 m above that place.
  EXPECT_LT(probe->transform().position().y, left.y - 1);
  probe->SetActive(false);
  box->SetActive(true);
  engine_.RunFrames(30);
  // Another half second takes x from 1 to 2, so the velocity survived the deactivation; the
  // unchanged height below shows that useGravity = false did too.
  EXPECT_NEAR(box->transform().position().x, 2.0f, 1e-3f);
  EXPECT_NEAR(box->transform().position().y, 20.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, MovingATransformFromCodeTeleportsItsBody) {
  Ground();
  GameObject* box = Body("Box", {0, 0.5f, 0}, {1, 1, 1});
  engine_.RunFrames(10);
  box->transform().SetPosition({30, 0.5f, -4});
  box->transform().SetEulerAngles({0, 90, 0});
  // Several steps are run because a body that kept its old pose would write it back over the
  // transform.
  engine_.RunFrames(20);
  EXPECT_NEAR(box->transform().position().x, 30, 0.01f);
  EXPECT_NEAR(box->transform().position().z, -4, 0.01f);
  EXPECT_NEAR(box->transform().eulerAngles().y, 90, 0.1f);
}

TEST_F(PhysicsWorldTest, CentreOfMassAndShapesOfEveryKindRestOnTheGround) {
  Ground();
  GameObject* sphere = GameObject::Create("Sphere");
  sphere->transform().SetPosition({-4, 2, 0});
  sphere->AddComponent<SphereCollider>()->radius = 0.25f;
  sphere->AddComponent<Rigidbody>();
  GameObject* capsule = GameObject::Create("Capsule");
  capsule->transform().SetPosition({4, 2, 0});
  auto* cap = capsule->AddComponent<CapsuleCollider>();
  cap->radius = 0.3f;
  cap->height = 1.6f;
  // On its side the capsule rests at its radius, 0.3, which is the height expected below.
  cap->direction = 2;  // lying along z
  capsule->AddComponent<Rigidbody>();
  GameObject* hull = GameObject::Create("Hull");
  hull->transform().SetPosition({0, 2, 6});
  auto* mesh = hull->AddComponent<MeshCollider>();
  mesh->convex = true;
  // A pyramid given by points alone, without triangles, as the collider is convex. Its base lies
  // at local y = 0, so at rest the transform is at ground level.
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 0.5f, 0}};
  hull->AddComponent<Rigidbody>();
  // A box whose centre of mass sits low and off to one side still rests flat, its
  // transform the box's centre.
  GameObject* box = Body("Box", {0, 2, -6}, {2, 1, 1});
  box->GetComponent<BoxCollider>()->center = {0, 0.2f, 0};
  box->GetComponent<Rigidbody>()->centerOfMass = {0.3f, -0.1f, 0};
  engine_.RunFor(4);
  EXPECT_NEAR(sphere->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(capsule->transform().position().y, 0.3f, 0.02f);
  EXPECT_NEAR(hull->transform().position().y, 0.0f, 0.03f);
  // The collider's centre is 0.2 above the transform and its half height is 0.5, so the transform
  // rests at 0.5 - 0.2 = 0.3.
  EXPECT_NEAR(box->transform().position().y, 0.3f, 0.02f);
  // The box stands at x = 0, so the world centre of mass keeps the local offset of 0.3; a tipped
  // or turned box would move it.
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->worldCenterOfMass().x, 0.3f, 0.02f);
}

TEST_F(PhysicsWorldTest, StaticTriangleMeshCarriesABodyAndBadShapesAreLeftOutWithAReason) {
  GameObject* floor = GameObject::Create("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  GameObject* box = Body("Box", {0, 3, 0}, {1, 1, 1});
  // Capturing can start after some objects exist, because shapes are built, and complaints logged,
  // when the world first steps.
  LogCapture log;
  GameObject* flat = Body("Flat", {20, 3, 0}, {1, 0, 1});
  GameObject* broken = GameObject::Create("Broken");
  auto* bad = broken->AddComponent<MeshCollider>();
  bad->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  // Three vertices allow indices 0 to 2. The 7 stands at position 2 of the list, and the message
  // names both numbers.
  bad->triangles = {0, 1, 7};
  engine_.RunFor(2);
  // The mesh floor lies at y = 1, plus half the box.
  EXPECT_NEAR(box->transform().position().y, 1.5f, 0.02f);
  EXPECT_TRUE(
      log.Contains("physics: Flat: a box needs a size above 0 on every axis; the collider is left out"));
  EXPECT_TRUE(log.Contains("physics: Broken: triangle index 7 (at 2) names no vertex; the mesh has 3"));
  // The body without a usable shape still moves: it falls.
  EXPECT_LT(flat->transform().position().y, 0);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotMeetPassThroughEachOther) {
  Ground();
  // Set as (0, 5) and asked as (5, 0) below: the rule holds in both directions, and a layer's
  // contact with itself is unaffected.
  world().SetLayerCollision(0, 5, false);
  EXPECT_FALSE(world().LayersCollide(5, 0));
  EXPECT_TRUE(world().LayersCollide(5, 5));
  GameObject* ghost = Body("Ghost", {0, 2, 0}, {1, 1, 1});
  ghost->GetComponent<BoxCollider>()->layer = 5;
  GameObject* solid = Body("Solid", {3, 2, 0}, {1, 1, 1});
  engine_.RunFor(2);
  // The ground is on layer 0, so the layer 5 body falls through it, while the solid box shows that
  // the ground still carries others.
  EXPECT_LT(ghost->transform().position().y, -5);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheNearestSolidColliderOnTheAskedLayers) {
  GameObject* ground = Ground();
  GameObject* crate = StaticBox("Crate", {0, 1, 0}, {1, 1, 1});
  crate->GetComponent<BoxCollider>()->layer = 3;
  GameObject* zone = StaticBox("Zone", {0, 4, 0}, {3, 1, 3});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  // No frame has been run, so the query itself has to take in the objects just placed.
  auto hit = world().Raycast({0, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, crate->GetComponent<BoxCollider>());
  // The crate's top is at 1.5, so the ray from 10 travels 8.5. The zone's top at 4.5 is nearer but
  // is passed over as a trigger.
  EXPECT_NEAR(hit->distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1, 1e-4f);
  // The mask has a bit for each layer; clearing bit 3 leaves out the crate, and the ray goes on to
  // the ground.
  auto below = world().Raycast({0, 10, 0}, {0, -1, 0}, 100, ~(1u << 3));
  ASSERT_TRUE(below);
  EXPECT_EQ(below->collider, ground->GetComponent<BoxCollider>());
  // A length of 5 ends at y = 5, above everything in the scene.
  EXPECT_FALSE(world().Raycast({0, 10, 0}, {0, -1, 0}, 5));
}

TEST_F(PhysicsWorldTest, BodiesRestOnTheTerrainWhereItsHeightmapSaysAndOnARendererMesh) {
  // The fixture registers just the physics types; Terrain and MeshRenderer need the render types
  // as well.
  RegisterRenderTypes();
  // A 5 x 5 map over 40 x 40 m rising along x from 2 m to 10 m (scale 16 m), the corner at (-20, 0, -20).
  std::vector<std::uint16_t> samples;
  // Over a 16 m scale 8192 is 2 m, and the last column, 8192 + 4 * 8192 = 40960, is 10 m, still
  // within 16 bits.
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) samples.push_back(static_cast<std::uint16_t>(8192 + col * 8192));
  GameObject* ground = GameObject::Create("Ground");
  ground->SetActive(false);  // the map is given from code, before the terrain wakes
  ground->transform().SetPosition({-20, 0, -20});
  auto* terrain = ground->AddComponent<Terrain>();
  terrain->SetHeightmap(*Heightmap::FromSamples(5, 5, samples, {40, 40, 16}));
  ground->AddComponent<TerrainCollider>();
  ground->SetActive(true);
  for (float x : {-15.0f, 0.0f, 12.0f}) {
    auto hit = world().Raycast({x, 50, 3}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit) << x;
    // HeightAt takes positions from the terrain's corner at (-20, -20), so world x becomes x + 20
    // and world z = 3 becomes 23.
    EXPECT_NEAR(hit->point.y, terrain->loaded()->HeightAt(x + 20, 23), 1e-3f) << x;
  }
  // A ramp drawn by a MeshRenderer, its collider the mesh's own triangles.
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->transform().SetPosition({0, 20, 0});
  auto* mesh = ramp->AddComponent<MeshRenderer>();
  mesh->shape = MeshShape::Box;
  mesh->size = {4, 1, 4};
  ramp->AddComponent<MeshCollider>();
  GameObject* onRamp = Body("OnRamp", {0, 23, 0}, {1, 1, 1});
  GameObject* onGround = Body("OnGround", {12, 20, 3}, {1, 1, 1});
  engine_.RunFor(3);
  // Ramp centre 20, plus half its height, plus half the box: 20 + 0.5 + 0.5.
  EXPECT_NEAR(onRamp->transform().position().y, 21.0f, 0.03f);
  // On the slope (0.2 m a metre) a box slides down towards -x; its height follows the ground.
  Vector3 p = onGround->transform().position();
  // The tolerance is wider than on flat ground because the box tilts with the slope while it
  // slides.
  EXPECT_NEAR(p.y, terrain->loaded()->HeightAt(p.x + 20, p.z + 20) + 0.5f, 0.15f);
}

// A chassis-sized box thrown down at 40 m/s (a fall of some 80 m) moves further in a step than
// it is thick: with continuousCollision it lands on the terrain instead of passing through its
// triangles, and a slow one lands as it would without.
TEST_F(PhysicsWorldTest, AContinuouslyCollidingBodyThrownAtTheTerrainLandsOnIt) {
  RegisterRenderTypes();
  std::vector<std::uint16_t> samples;
  for (int i = 0; i < 5 * 5; ++i) samples.push_back(static_cast<std::uint16_t>(8192 + (i % 3) * 4096));
  GameObject* ground = GameObject::Create("Ground");
  ground->SetActive(false);
  ground->transform().SetPosition({-20, 0, -20});
  auto* terrain = ground->AddComponent<Terrain>();
  terrain->SetHeightmap(*Heightmap::FromSamples(5, 5, samples, {40, 40, 16}));
  ground->AddComponent<TerrainCollider>();
  ground->SetActive(true);
  struct Case {
    float speed;
    Vector3 at;
  };
  for (const Case c : {Case{40, {3, 12, 4}}, Case{40, {-9, 12, -6}}, Case{5, {7, 12, -2}}}) {
    GameObject* box = Body("Thrown", c.at, {1.8f, 0.75f, 3.6f}, 1000);
    box->GetComponent<Rigidbody>()->continuousCollision = true;
    engine_.RunFrames(1);
    box->GetComponent<Rigidbody>()->SetVelocity({3, -c.speed, 0});
    engine_.RunFor(2);
    const Vector3 p = box->transform().position();
    EXPECT_GT(p.y, terrain->loaded()->HeightAt(p.x + 20, p.z + 20)) << c.speed << " m/s: it fell through";
    Destroy(box);
    engine_.RunFrames(1);
  }
}

}  // namespace
}  // namespace engine::testing
