#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <vector>

#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/vehicle/VehicleAudio.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

using VehicleTest = VehicleFixture;

TEST_F(VehicleTest, AtRestTheSuspensionSagsAsItsStiffnessSaysAndTheWheelModelsSitOnTheGround) {
  GameObject* car = MakeVehicle();
  Settle();
  const Vehicle& v = V(car);
  // Each spring carries a quarter of the weight, 1200 * 9.81 / 4 = 2943 N, and its sag is that
  // load divided by the stiffness.
  const float expected = kMass * 9.81f / 4 / v.front.stiffness;  // the centre of mass sits midway
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(v.WheelOnGround(i)) << i;
    EXPECT_NEAR(v.SuspensionCompression(i), expected, 0.05f * expected) << i;
  }
  EXPECT_LT(Speed(car), 0.01f);
  // A wheel model's centre stands its radius above the ground.
  GameObject* wheel = v.wheelModels[0].Get();
  EXPECT_NEAR(wheel->transform().position().y, v.front.wheelRadius, 0.01f);
}

TEST_F(VehicleTest, FullThrottleReachesTopSpeedAndHoldsIt) {
  GameObject* car = MakeVehicle();
  Settle();
  Drive(car, 1, 0, 0);
  // topSpeed is in km/h and Speed in m/s, hence the 3.6.
  const float top = V(car).powertrain.topSpeed / 3.6f;
  engine_.RunFor(8);
  float early = Speed(car);
  EXPECT_GT(early, 0.6f * top);  // brisk: most of the way there in 8 s
  engine_.RunFor(40);
  EXPECT_NEAR(Speed(car), top, 0.03f * top);
  // Straight: the heading holds within a degree or two of where it started.
  Vector3 p = car->transform().position();
  // Drifting sideways by 3% of the distance covered is a heading error of about 1.7 degrees.
  EXPECT_LT(std::fabs(p.x), 0.03f * p.z);
  EXPECT_GE(V(car).gear(), 3);
  EXPECT_GT(V(car).rpm(), 2000);
}

TEST_F(VehicleTest, BrakingStopsWithinTheDistanceItsGripAllows) {
  GameObject* car = MakeVehicle();
  Settle();
  Drive(car, 1, 0, 0);
  // The cap of 1200 frames (20 s) makes a car that never reaches 20 m/s fail the assertion below
  // instead of looping for ever.
  for (int i = 0; i < 1200 && Speed(car) < 20; ++i) engine_.RunFrames(1);
  ASSERT_GE(Speed(car), 20);
  // speed() is signed and goes negative in reverse, while the helper Speed() is a magnitude; the
  // stopping loop and the reversing check below need the sign.
  const float v0 = V(car).speed();
  const float z0 = car->transform().position().z;
  Drive(car, 0, 1, 0);
  int frames = 0;
  while (V(car).speed() > 0.05f && frames < 600) {
    engine_.RunFrames(1);
    ++frames;
  }
  // Grip-limited: all four tyres at their friction limit decelerate at mu g.
  const float mu = V(car).front.grip;
  // The speed v0 is shed at mu g over v0² / (2 mu g): from 20 m/s with a grip of 1 that would be
  // 400 / 19.62, about 20.4 m.
  const float ideal = v0 * v0 / (2 * mu * 9.81f);
  const float distance = car->transform().position().z - z0;
  // Stopping too short fails as well, since it would mean the tyres gave more force than their
  // grip allows.
  EXPECT_GT(distance, 0.9f * ideal);
  EXPECT_LT(distance, 1.15f * ideal);
  EXPECT_NEAR(car->transform().position().x, 0, 0.3f);
  EXPECT_GT(Up(car).y, 0.99f);
  // Held on, the brake pedal then reverses.
  engine_.RunFor(3);
  EXPECT_TRUE(V(car).reversing());
  EXPECT_LT(V(car).speed(), -3);
}

TEST_F(VehicleTest, FullLockAtLowSpeedDrivesACircleOfTheWheelbasesRadius) {
  GameObject* car = MakeVehicle();
  Settle();
  Vehicle& v = V(car);
  v.powertrain.topSpeed = 12;  // km/h: a crawl
  Drive(car, 1, 0, 1);
  // Six seconds let the car get up to its crawl and onto a steady circle before sampling starts.
  engine_.RunFor(6);
  // Sample one lap and fit its centre.
  std::vector<Vector3> path;
  for (int i = 0; i < 600; ++i) {
    engine_.RunFrames(1);
    path.push_back(car->transform().position());
  }
  // The mean of the points is the circle's centre when they are spread evenly round it. A steady
  // speed spaces them evenly, but a partial lap would pull the mean towards the arc driven.
  Vector3 centre;
  for (const Vector3& p : path) centre = centre + p * (1.0f / path.size());
  float radius = 0;
  for (const Vector3& p : path) radius += std::hypot(p.x - centre.x, p.z - centre.z) / path.size();
  // The bicycle model: the rear axle turns about a centre wheelbase / tan(steer) to its side; the
  // chassis' middle, half a wheelbase ahead of it, a little wider. At a crawl the angle has
  // barely narrowed from full lock.
  const float wheelbase = v.front.z - v.rear.z;
  EXPECT_GT(v.steerAngle(), 0.9f * v.maxSteerAngle);
  const float rearRadius = wheelbase / std::tan(v.steerAngle() * std::numbers::pi_v<float> / 180);
  // The two distances are the legs of a right triangle. With a wheelbase of 2.6 m and 30 degrees
  // of steer, the rear axle's radius is 4.50 m and the middle's is hypot(4.50, 1.3), about 4.69 m.
  const float expected = std::hypot(rearRadius, wheelbase / 2);
  EXPECT_NEAR(radius, expected, 0.1f * expected);
  EXPECT_GT(centre.x, 0);  // steering right turns right
}

TEST_F(VehicleTest, TheSwitchToKinematicStopsTheVehicleWhereItIsAndDeactivationKeepsItsPlace) {
  GameObject* car = MakeVehicle();
  Settle();
  Drive(car, 1, 0, 0.3f);
  engine_.RunFor(3);
  auto* rb = car->GetComponent<Rigidbody>();
  // The throttle command is still on here, so the car has to stay put against it for the next two
  // seconds.
  rb->SetIsKinematic(true);
  Vector3 held = car->transform().position();
  engine_.RunFor(2);
  EXPECT_TRUE(ApproximatelyEqual(car->transform().position(), held, 1e-4f));
  rb->SetIsKinematic(false);
  // Cleared before the next frame runs, so the old throttle doesn't act on the body once it is
  // free again.
  Drive(car, 0, 0, 0);
  engine_.RunFor(2);
  Vector3 parked = car->transform().position();
  Quaternion facing = car->transform().rotation();
  car->SetActive(false);
  engine_.RunFor(1);
  car->SetActive(true);
  // One frame after reactivation is enough to show a jump in the pose; the wheels get another
  // second before they are counted.
  engine_.RunFrames(1);
  EXPECT_TRUE(ApproximatelyEqual(car->transform().position(), parked, 0.01f));
  EXPECT_TRUE(SameRotation(car->transform().rotation(), facing, 1e-3f));
  engine_.RunFor(1);
  EXPECT_EQ(V(car).wheelsOnGround(), 4);
}

// A vehicle placed kinematic (a showroom's) was never driven: its wheels stand where a driven
// one's settle on level ground, centre of mass midway or towards the front alike.
TEST_F(VehicleTest, PlacedKinematicItsWheelModelsStandWhereTheSpringsSettle) {
  // Midway, both axles carry the same load; 0.6 m forward, the front springs take more than the
  // rear, so the axles settle at different heights.
  for (float comZ : {0.0f, 0.6f}) {
    SCOPED_TRACE(comZ);
    GameObject* driven = MakeVehicle({0, 1.2f, 0});
    // Its origin is 3 m up, out of reach of the ground, so its wheel positions can't come from
    // contact. Local positions are compared, which takes the difference in height out.
    GameObject* shown = MakeVehicle({10, 3, 0});
    shown->GetComponent<Rigidbody>()->isKinematic = true;
    for (GameObject* car : {driven, shown}) car->GetComponent<Rigidbody>()->centerOfMass.z = comZ;
    Settle();
    for (int i = 0; i < 4; ++i) {
      const Vector3 settled = V(driven).wheelModels[size_t(i)].Get()->transform().localPosition();
      const Vector3 standing = V(shown).wheelModels[size_t(i)].Get()->transform().localPosition();
      EXPECT_NEAR(standing.y, settled.y, 0.01f) << "wheel " << i;
      const Axle& axle = i < 2 ? V(shown).front : V(shown).rear;
      // A wheel with its spring fully extended would be at the axle's height less the travel;
      // standing 5 cm above that shows the car's weight is accounted for.
      EXPECT_GT(standing.y, axle.height - axle.suspensionTravel + 0.05f) << "wheel " << i << " hangs";
    }
    EXPECT_TRUE(ApproximatelyEqual(shown->transform().position(), {10, 3, 0}, 1e-4f));
    // The next pass puts its cars at the same spots, so this pair is destroyed and a frame run
    // first.
    Destroy(driven);
    Destroy(shown);
    engine_.RunFrames(1);
  }
}

TEST_F(VehicleTest, AVehicleOnItsRoofIsSetBackOnItsWheelsWhereItIs) {
  GameObject* car = MakeVehicle({5, 1.5f, 7}, 30);
  car->transform().SetRotation(Quaternion::AngleAxis(30, {0, 1, 0}) * Quaternion::AngleAxis(180, {0, 0, 1}));
  engine_.RunFor(1.5f);
  EXPECT_LT(Up(car).y, -0.9f);
  EXPECT_EQ(V(car).wheelsOnGround(), 0);
  (void)V(car).TakeLandingImpact();
  float hardest = 0, deepest = 0;
  int rightedAt = -1;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    engine_.RunFrames(1);
    if (V(car).rightedLastStep()) rightedAt = frame;
    if (rightedAt < 0) continue;
    hardest = std::max(hardest, V(car).TakeLandingImpact());
    for (int i = 0; i < 4; ++i) deepest = std::max(deepest, V(car).SuspensionCompression(i));
  }
  ASSERT_GE(rightedAt, 0);
  // Set down with its springs reaching the ground, not dropped onto them from where it lay.
  EXPECT_LT(hardest, 1.5f) << "m/s onto the springs";
  EXPECT_LT(deepest, 0.7f * V(car).front.suspensionTravel) << "the springs bottomed out";
  EXPECT_GT(Up(car).y, 0.98f);
  EXPECT_EQ(V(car).wheelsOnGround(), 4);
  Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, 5, 1.0f);
  EXPECT_NEAR(p.z, 7, 1.0f);
  Vector3 f = car->transform().rotation() * Vector3{0, 0, 1};
  EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / std::numbers::pi_v<float>, 30, 5);
}

TEST_F(VehicleTest, SmallBumpsAtSpeedAndHardTurnsDoNotTipItOver) {
  for (int i = 0; i < 40; ++i) {
    GameObject* bump = GameObject::Create("Bump" + std::to_string(i));
    // Bumps alternate between the left and right side every 4 m from z = 30 to 186, so they rock
    // the car from side to side. Each is centred at ground height, so half of its 0.24 m stands
    // proud.
    bump->transform().SetPosition({(i % 2) ? 0.9f : -0.9f, 0, 30.0f + i * 4.0f});
    bump->transform().SetEulerAngles({0, 0, 0});
    bump->AddComponent<BoxCollider>()->size = {1.2f, 0.24f, 0.6f};
  }
  GameObject* car = MakeVehicle();
  Settle();
  Drive(car, 1, 0, 0);
  // The y of the up vector is the cosine of the lean, so 0.8 allows about 37 degrees and 0.75
  // about 41. The minimum is kept over all the phases, so a brief tip counts even if the car
  // recovers.
  float lowestUp = 1;
  for (int i = 0; i < 60 * 8; ++i) {
    engine_.RunFrames(1);
    lowestUp = std::min(lowestUp, Up(car).y);
  }
  EXPECT_GT(lowestUp, 0.8f);
  EXPECT_GT(car->transform().position().z, 150);
  // Full lock at speed slides or turns, never rolls.
  Drive(car, 1, 0, 1);
  for (int i = 0; i < 60 * 4; ++i) {
    engine_.RunFrames(1);
    lowestUp = std::min(lowestUp, Up(car).y);
  }
  Drive(car, 1, 0, -1, true);
  for (int i = 0; i < 60 * 3; ++i) {
    engine_.RunFrames(1);
    lowestUp = std::min(lowestUp, Up(car).y);
  }
  EXPECT_GT(lowestUp, 0.75f);
}

// Off the edge of a 10 m plateau at speed, pedal held through the flight: only the wheels' spin
// turns the chassis about its axles, the throttle spinning them up lifts the nose a little and
// the brakes stopping them dip it, never a turn of its own.
TEST_F(VehicleTest, InTheAirThrottleLiftsTheNoseALittleAndBrakingDipsIt) {
  struct Case {
    const char* name;
    float throttle, brake;
    float leastNoseUp, mostNoseUp;  // the change of the nose-up rate over 0.8 s of flight, rad/s
  };
  GameObject* plateau = GameObject::Create("Plateau");
  plateau->transform().SetPosition({0, 5, -100});
  plateau->AddComponent<BoxCollider>()->size = {40, 10, 200};
  for (const Case& c : {Case{"throttle", 1, 0, 0.0f, 0.5f}, Case{"brake", 0, 1, -1.0f, 0.0f}}) {
    GameObject* car = MakeVehicle({0, 11.2f, -150});
    auto* rb = car->GetComponent<Rigidbody>();
    auto noseUpRate = [&] {
      const Vector3 w = rb->angularVelocity(), right = car->transform().rotation() * Vector3{1, 0, 0};
      return -(w.x * right.x + w.y * right.y + w.z * right.z);
    };
    Settle();
    Drive(car, 1, 0, 0);
    for (int frame = 0; frame < 60 * 20 && V(car).wheelsOnGround() > 0; ++frame) engine_.RunFrames(1);
    ASSERT_EQ(V(car).wheelsOnGround(), 0) << c.name;
    EXPECT_GT(Speed(car), 15) << c.name;
    Drive(car, c.throttle, c.brake, 0);
    const float leaving = noseUpRate();
    engine_.RunFor(0.8f);
    ASSERT_EQ(V(car).wheelsOnGround(), 0) << c.name << ": still in the air";
    const float later = noseUpRate();
    EXPECT_GE(later - leaving, c.leastNoseUp) << c.name;
    EXPECT_LE(later - leaving, c.mostNoseUp) << c.name;
    Destroy(car);
    engine_.RunFrames(1);
  }
}

TEST_F(VehicleTest, ItsSoundsFollowTheEngineTheTyresAndTheLandings) {
  GameObject* car = MakeVehicle({0, 3.5f, 0});  // dropped: a hard landing
  auto* sound = car->AddComponent<VehicleAudio>();
  Settle();
  // Exactly one: the bounces while the springs settle must not count as further landings.
  EXPECT_EQ(sound->landings(), 1);
  EXPECT_NEAR(sound->enginePitch(), sound->idlePitch, 0.05f);
  EXPECT_EQ(sound->skidLevel(), 0);
  Drive(car, 1, 0, 0);
  engine_.RunFor(6);
  EXPECT_GT(sound->enginePitch(), sound->idlePitch + 0.4f);
  // A handbrake turn at speed slides the rear: the skid comes in.
  Drive(car, 0, 0, 1, true);
  // The peak over the second is tested, because the slide may be over by its last frame.
  float loudest = 0;
  for (int i = 0; i < 60; ++i) {
    engine_.RunFrames(1);
    loudest = std::max(loudest, sound->skidLevel());
  }
  EXPECT_GT(loudest, 0.5f);
  EXPECT_EQ(sound->landings(), 1);
}

// A function-local static outlives each test, so a test that reads it must clear it first.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Writes one line per trigger callback, with the tag of the object that owns the other collider;
// MakeVehicle tags its car "Player".
class ZoneRecorder : public Component {
 public:
  static void Describe(TypeBuilder<ZoneRecorder>&) {}
  void OnTriggerEnter(Collider& c) override { Journal().push_back("enter " + c.gameObject().tag); }
  void OnTriggerStay(Collider& c) override { Journal().push_back("stay " + c.gameObject().tag); }
  void OnTriggerExit(Collider& c) override { Journal().push_back("exit " + c.gameObject().tag); }
};

TEST_F(VehicleTest, DrivenThroughATriggerBoxItGivesOneEnterOneStayAStepAndOneExit) {
  RegisterType<ZoneRecorder>("ZoneRecorder");
  Journal().clear();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 1, 40});
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {6, 2, 4};
  box->isTrigger = true;
  zone->AddComponent<ZoneRecorder>();
  // The car starts at z = 0, well short of the zone's near face at 38, so settling must leave the
  // journal empty.
  GameObject* car = MakeVehicle();
  Settle();
  EXPECT_TRUE(Journal().empty());
  Drive(car, 0.5f, 0, 0);
  std::vector<std::string> seen;
  int insideSteps = 0;
  for (int i = 0; i < 60 * 12 && car->transform().position().z < 70; ++i) {
    size_t before = Journal().size();
    engine_.RunFrames(1);
    ASSERT_LE(Journal().size() - before, 1u) << "one report a step";
    float z = car->transform().position().z;
    // The chassis reaches 2 m either side of its origin and the zone spans z = 38 to 42, so they
    // overlap while z is between 36 and 44.
    insideSteps += (z + 2 > 38 && z - 2 < 42);
  }
  ASSERT_GE(Journal().size(), 3u);
  EXPECT_EQ(Journal().front(), "enter Player");
  EXPECT_EQ(Journal().back(), "exit Player");
  for (size_t i = 1; i + 1 < Journal().size(); ++i) EXPECT_EQ(Journal()[i], "stay Player");
  // The first inside step gives the enter, each later one a stay, and the step after leaving gives
  // the exit: 5 inside steps make 1 + 4 + 1 = 6 lines. The slack of 2 covers steps at the edges.
  EXPECT_NEAR(static_cast<int>(Journal().size()), insideSteps + 1, 2);
}

// A hash of the chassis positions, bit for bit, over a scripted 30 s drive.
std::uint64_t ScriptedDriveHash() {
  Engine engine;
  engine::SetUpEngine(engine);
  RegisterPhysicsTypes();
  RegisterVehicleTypes();
  engine.CreateScene("Hash");
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {4000, 1, 4000};
  for (int i = 0; i < 10; ++i) {
    GameObject* bump = GameObject::Create("Bump");
    bump->transform().SetPosition({0, 0, 20.0f + i * 7});
    bump->transform().SetEulerAngles({0, 20.0f * i, 0});
    bump->AddComponent<BoxCollider>()->size = {2, 0.3f, 1};
  }
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 1.2f, 0});
  car->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.0f};
  car->AddComponent<Rigidbody>()->mass = 1200;
  auto* v = car->AddComponent<Vehicle>();
  v->readPlayerInput = false;
  std::uint64_t hash = 1469598103934665603ull;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    float t = frame / 60.0f;
    v->SetCommand(
        {t < 20 ? 1.0f : 0.0f, t >= 20 && t < 24 ? 1.0f : 0.0f, std::sin(t * 0.7f), t > 12 && t < 13});
    engine.RunFrames(1);
    Vector3 p = car->transform().position();
    unsigned char bytes[sizeof p];
    std::memcpy(bytes, &p, sizeof p);
    for (unsigned char b : bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}

// The runs are compared with each other and not with a stored value, so the test doesn't tie the
// physics to one tuning or platform.
TEST(VehicleDeterminismTest, TheSameScriptedDriveGivesABitIdenticalPath) {
  std::uint64_t first = ScriptedDriveHash();
  std::uint64_t second = ScriptedDriveHash();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::testing
