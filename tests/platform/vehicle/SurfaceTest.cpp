// The ground under each wheel, read from the SurfaceMap of what its ray hit, changes how the
// wheel meets it by the surface table: sinking and a softer spring, rolling resistance, grip,
// and water's drag by depth and speed.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/vehicle/SurfaceMap.h"
#include "platform/vehicle/Upgrades.h"
#include "platform/vehicle/VehicleAudio.h"
#include "platform/vehicle/WheelEffects.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

constexpr float kG = 9.81f;
constexpr float kFord = 0.3f;  // metres of water

// The fixture's ground covers the map's quarter of positive x and z; the vehicle starts well inside it.
class SurfaceTest : public VehicleFixture {
 protected:
  void Cover(GroundContact ground) {
    GameObject* g = GameObject::Find("Ground");
    auto* map = g->GetComponent<SurfaceMap>() ? g->GetComponent<SurfaceMap>() : g->AddComponent<SurfaceMap>();
    map->sizeX = map->sizeZ = 1900;
    map->SetSamples(2, 2, std::vector<std::uint16_t>(4, PackGround(ground)));
  }
  GameObject* MakeCar() { return MakeVehicle({50, 1.2f, 50}); }

  // Speed lost per second coasting with no pedal from about `from` m/s, over half a second.
  float CoastingDeceleration(GameObject* car, float from) {
    Drive(car, 1, 0, 0);
    for (int i = 0; i < 1200 && V(car).speed() < from; ++i) engine_.RunFrames(1);
    Drive(car, 0, 0, 0);
    engine_.RunFrames(6);  // the drive fades
    const float v0 = V(car).speed();
    engine_.RunFrames(30);
    return (v0 - V(car).speed()) / 0.5f;
  }
};

struct SurfaceCase {
  Surface surface;
  float waterDepth;
};
void PrintTo(const SurfaceCase& c, std::ostream* out) { *out << TraitsOf(c.surface).name; }

class EachSurface : public SurfaceTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(EachSurface, TheWheelsSinkAndTheSpringsSoftenAsTheTableSays) {
  const SurfaceTraits& t = TraitsOf(GetParam().surface);
  Cover({GetParam().surface, GetParam().waterDepth});
  GameObject* car = MakeCar();
  Settle();
  const Vehicle& v = V(car);
  // The spring carries a quarter of the weight, softened by the ground.
  const float expected = kMass * kG / 4 / (v.front.stiffness * t.softness);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v.WheelGround(i).surface, GetParam().surface) << i;
    EXPECT_NEAR(v.SuspensionCompression(i), expected, 0.05f * expected) << i;
  }
  // The wheel's bottom rides below the ground's top by the sink.
  const float wheelY = v.wheelModels[0].Get()->transform().position().y;
  EXPECT_NEAR(wheelY, v.front.wheelRadius - t.sink, 0.01f);
}

// From two speeds, since how the nose dives and the springs rebound differs with where a stop
// starts: a wheel that touches the ground with its spring fully out carries no load and must not
// brake (it once braked with the whole brake torque, and stops came up to a fifth short).
TEST_P(EachSurface, BrakingStopsWithinTheDistanceItsGripAndDragAllow) {
  const SurfaceCase c = GetParam();
  const SurfaceTraits& t = TraitsOf(c.surface);
  Cover({c.surface, c.waterDepth});
  float x = 50;
  for (const float target : {c.surface == Surface::Water ? 7.0f : 12.0f, c.surface == Surface::Water ? 6.5f : 11.5f}) {
    SCOPED_TRACE("from " + std::to_string(target) + " m/s");
    GameObject* car = MakeVehicle({x, 1.2f, 50});
    x += 10;
    Settle();
    Drive(car, 1, 0, 0);
    for (int i = 0; i < 1800 && V(car).speed() < target; ++i) engine_.RunFrames(1);
    ASSERT_GE(V(car).speed(), target);
    const float v0 = V(car).speed();
    const float z0 = car->transform().position().z;
    Drive(car, 0, 1, 0);
    for (int frames = 0; V(car).speed() > 0.05f && frames < 900; ++frames) engine_.RunFrames(1);
    const float distance = car->transform().position().z - z0;
    // All four tyres at the surface's share of their grip (the rolling resistance is part of what a
    // tyre gives); in water the drag at the mean speed besides.
    float decel = V(car).front.grip * t.grip * kG;
    if (c.waterDepth > 0) {
      const float v = v0 / 2;
      decel += 4 * c.waterDepth * (kWaterDrag * v * v + kWaterWade * v) / kMass;
    }
    const float ideal = v0 * v0 / (2 * decel);
    EXPECT_GT(distance, 0.85f * ideal);
    EXPECT_LT(distance, 1.15f * ideal);
    car->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, EachSurface,
                         ::testing::Values(SurfaceCase{Surface::Road, 0}, SurfaceCase{Surface::Mud, 0},
                                           SurfaceCase{Surface::Sand, 0}, SurfaceCase{Surface::Ice, 0},
                                           SurfaceCase{Surface::Water, kFord}, SurfaceCase{Surface::Scree, 0}),
                         [](const auto& info) { return std::string(TraitsOf(info.param.surface).name); });

TEST_F(SurfaceTest, MudHoldsBackARollingWheelByItsRollingResistanceOverTheRoads) {
  GameObject* road = MakeCar();
  Settle();
  const float onRoad = CoastingDeceleration(road, 8);
  road->SetActive(false);
  Cover({Surface::Mud, 0});
  GameObject* mud = MakeVehicle({60, 1.2f, 50});
  Settle();
  const float inMud = CoastingDeceleration(mud, 8);
  EXPECT_NEAR(inMud - onRoad, TraitsOf(Surface::Mud).rollingResistance * kG,
              0.1f * TraitsOf(Surface::Mud).rollingResistance * kG);
}

TEST_F(SurfaceTest, AGroundWithoutAMapIsRoadAndAWheelInTheAirStandsOnNothing) {
  GameObject* car = MakeCar();
  Settle();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(V(car).WheelGround(i).surface, Surface::Road);
  // Off the map's corner the ground is road again.
  auto* map = GameObject::Find("Ground")->AddComponent<SurfaceMap>();
  map->sizeX = map->sizeZ = 10;
  map->SetSamples(2, 2, std::vector<std::uint16_t>(4, PackGround({Surface::Ice, 0})));
  EXPECT_EQ(map->At({5, 0, 5}).surface, Surface::Ice);
  EXPECT_EQ(map->At({-5, 0, 5}).surface, Surface::Road);
  EXPECT_EQ(map->At({5, 0, 20}).surface, Surface::Road);
}

TEST_F(SurfaceTest, TuningAppliesToTheStockFiguresEachTimeAndStockRestoresThem) {
  GameObject* car = MakeCar();
  Vehicle& v = V(car);
  struct {
    Powertrain powertrain;
    Axle front, rear;
  } stock{v.powertrain, v.front, v.rear};
  const UpgradeLevels full{kUpgradeSteps, kUpgradeSteps, kUpgradeSteps};
  v.SetTuning(TuningFor(full));
  v.SetTuning(TuningFor(full));  // not compounded
  const VehicleTuning t = TuningFor(full);
  EXPECT_FLOAT_EQ(v.powertrain.maxTorque, stock.powertrain.maxTorque * t.power);
  EXPECT_FLOAT_EQ(v.powertrain.topSpeed, stock.powertrain.topSpeed * t.topSpeed);
  EXPECT_FLOAT_EQ(v.rear.grip, stock.rear.grip * t.grip);
  EXPECT_FLOAT_EQ(v.front.suspensionTravel, stock.front.suspensionTravel * t.travel);
  EXPECT_GT(t.power, 1.2f);
  EXPECT_GT(t.looseGrip, t.grip);
  v.SetTuning({});
  EXPECT_FLOAT_EQ(v.powertrain.maxTorque, stock.powertrain.maxTorque);
  EXPECT_FLOAT_EQ(v.rear.lateralGrip, stock.rear.lateralGrip);
  EXPECT_FLOAT_EQ(v.rear.reboundDamping, stock.rear.reboundDamping);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The ground answers the wheels: a rolling vehicle throws the particle kind of its ground, soft
// ground keeps its tracks in a ring that never grows past its size, and a vehicle standing
// still throws nothing.
TEST_F(SurfaceTest, WheelsThrowTheirGroundsParticlesAndLeaveTracksInSoftGround) {
  struct Case {
    Surface surface;
    WheelEffects::Kind kind;
    bool tracks;
  };
  for (const Case c : {Case{Surface::Mud, WheelEffects::Mud, true}, Case{Surface::Water, WheelEffects::Spray, false},
                       Case{Surface::Sand, WheelEffects::Dust, true}}) {
    SCOPED_TRACE(TraitsOf(c.surface).name);
    Cover({c.surface, c.surface == Surface::Water ? kFord : 0.0f});
    GameObject* car = MakeCar();
    auto* effects = car->AddComponent<WheelEffects>();
    effects->maxTracks = 40;
    Settle();
    EXPECT_EQ(effects->LiveParticles(c.kind), 0) << "standing still";
    Drive(car, 1, 0, 0);
    engine_.RunFor(6);
    EXPECT_GT(effects->LiveParticles(c.kind), 0);
    for (WheelEffects::Kind other : {WheelEffects::Dust, WheelEffects::Mud, WheelEffects::Spray})
      if (other != c.kind) {
        EXPECT_EQ(effects->LiveParticles(other), 0);
      }
    EXPECT_LE(effects->LiveParticles(c.kind), effects->maxParticles);
    EXPECT_EQ(effects->Tracks(), c.tracks ? 40 : 0) << "the ring is full and no larger";
    car->SetActive(false);
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

const std::string kSounds = OFFROAD_SOURCE_DIR "/assets/sounds/";

AudioClipRef Sound(const std::string& name) {
  auto clip = AudioClip::Load(kSounds + name);
  EXPECT_TRUE(clip) << clip.error();
  return clip ? *clip : nullptr;
}

// The tyres sound the ground they roll on, louder as they roll faster: a vehicle driven from the
// road into mud hears the road's loop fade out and the mud's come in, on the sound device.
TEST_F(SurfaceTest, TheRollingSoundIsTheGroundsUnderTheWheelsAndGrowsWithSpeed) {
  AudioDevice::Close();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(AudioDevice::Open());
  // Road for the first 95 m ahead, mud beyond (10 m cells).
  auto* map = GameObject::Find("Ground")->AddComponent<SurfaceMap>();
  map->sizeX = 10;
  map->sizeZ = 300;
  std::vector<std::uint16_t> samples;
  for (int row = 0; row < 31; ++row)
    for (int col = 0; col < 2; ++col) samples.push_back(PackGround({row < 10 ? Surface::Road : Surface::Mud, 0}));
  map->SetSamples(2, 31, samples);

  GameObject* car = MakeVehicle({2, 1.2f, 20});
  auto* sound = car->AddComponent<VehicleAudio>();
  sound->engineSound = Sound("engine_loop.wav");
  sound->rollingSounds = {{Surface::Road, Sound("roll_road.wav"), 0.4f, 1}, {Surface::Mud, Sound("roll_mud.wav"), 0.5f, 0}};
  Settle();
  EXPECT_EQ(sound->RollingLevel(Surface::Road), 0) << "standing still";
  EXPECT_FALSE(sound->RollingPlaying(Surface::Road));

  Drive(car, 1, 0, 0);
  auto runUntil = [&](auto done) {
    for (int i = 0; i < 60 * 30 && !done(); ++i) engine_.RunFrames(1);
    return done();
  };
  ASSERT_TRUE(runUntil([&] { return V(car).speed() > 4; }));
  const float slow = sound->RollingLevel(Surface::Road);
  ASSERT_TRUE(runUntil([&] { return V(car).speed() > 12; }));
  const float fast = sound->RollingLevel(Surface::Road);
  EXPECT_GT(slow, 0);
  EXPECT_GT(fast, 1.8f * slow);
  EXPECT_TRUE(sound->RollingPlaying(Surface::Road));
  EXPECT_FALSE(sound->RollingPlaying(Surface::Mud));

  // All four wheels in the mud: its loop alone.
  ASSERT_TRUE(runUntil([&] { return car->transform().position().z > 115; }));
  engine_.RunFor(0.5f);
  EXPECT_EQ(V(car).WheelGround(2).surface, Surface::Mud);
  EXPECT_GT(sound->RollingLevel(Surface::Mud), 0.3f);
  EXPECT_TRUE(sound->RollingPlaying(Surface::Mud));
  EXPECT_EQ(sound->RollingLevel(Surface::Road), 0);
  EXPECT_FALSE(sound->RollingPlaying(Surface::Road));

  // Away (as when the level pauses), nothing of it plays.
  car->SetActive(false);
  EXPECT_FALSE(sound->RollingPlaying(Surface::Mud));
  EXPECT_EQ(Mix_Playing(-1), 0);
  AudioDevice::Close();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace engine::testing
