#include <cmath>
#include <functional>
#include <string>

#include "GameSceneFixture.h"
#include "RouteWalk.h"
#include "gameplay/Autopilot.h"
#include "gameplay/Checkpoints.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/VehicleReset.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicle.h"

namespace {

using engine::Vector3;

float Heading(Vector3 d) { return std::atan2(d.x, d.z) * 57.2957795f; }

float AngleBetween(float a, float b) {  // degrees, 0..180
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace

// Putting a stuck vehicle back on the road in level 1, driven as the game runs.
class VehicleResetTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine::Input::Reset();
    StoreChoice(1, 1);
    LoadGame();
    engine_->Step();
    car_ = Controller()->selectedVehicle.Get();
    route_ = std::make_unique<RouteWalk>(*LevelRoot(1)->GetComponent<LevelRoute>());
    reset_ = Object("GameManager")->GetComponent<VehicleReset>();
    ASSERT_TRUE(car_ && reset_);
  }
  void TearDown() override {
    engine::Input::Reset();
    GameSceneTest::TearDown();
  }

  engine::GameObject* Gate(int n) const {
    return LevelRoot(1)->GetComponentInChildren<Checkpoints>(true)->cp->children()[n];
  }
  float GateAlong(int n) const { return route_->Along(Gate(n)->transform().position()); }
  // Where the finish zone's box begins along the route.
  float FinishZoneStart() const {
    const engine::GameObject* finish = Object("Levels/Level1/Finish");
    return route_->Along(finish->transform().position()) - finish->GetComponent<engine::BoxCollider>()->size.z / 2;
  }
  // Sets the vehicle down `side` metres right of the route at `along` metres, on its roof when
  // asked, at rest.
  void Place(float along, float side, bool onItsRoof) {
    const auto [at, direction] = route_->At(along);
    Vector3 p = at + Vector3{direction.z, 0, -direction.x} * side;
    if (auto ground = engine::PhysicsWorld::Current().Raycast(p + Vector3{0, 50, 0}, {0, -1, 0}, 150, 0xFFFFFFFFu, car_))
      p.y = ground->point.y + 1.2f;
    car_->transform().SetPosition(p);
    engine::Quaternion turn = engine::Quaternion::AngleAxis(Heading(direction) + 30, {0, 1, 0});
    if (onItsRoof) turn = turn * engine::Quaternion::AngleAxis(180, {0, 0, 1});
    car_->transform().SetRotation(turn);
    auto* body = car_->GetComponent<engine::Rigidbody>();
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
  // Steps until the vehicle has been put back, at most `seconds` of game time; the seconds it took.
  std::optional<double> UntilPutBack(double seconds) {
    const int before = reset_->resets();
    const double start = engine_->time().gameTime;
    while (reset_->resets() == before && engine_->time().gameTime - start < seconds) engine_->Step();
    if (reset_->resets() == before) return std::nullopt;
    return engine_->time().gameTime - start;
  }
  float Remaining() const { return CountDown()->minutes * 60 + CountDown()->seconds; }

  // Upright on the route, facing along it, at rest, at or behind `notPast` metres along.
  void ExpectOnTheRoad(float notPast) const {
    const Vector3 at = car_->transform().position();
    EXPECT_LT(route_->Off(at), 0.3f);
    EXPECT_LE(route_->Along(at), notPast);
    EXPECT_GT((car_->transform().rotation() * Vector3{0, 1, 0}).y, 0.99f) << "upright";
    const float along = route_->Along(at);
    EXPECT_LT(AngleBetween(Heading(car_->transform().rotation() * Vector3{0, 0, 1}), Heading(route_->At(along).second)),
              3.0f)
        << "facing along the road";
    EXPECT_LT(car_->GetComponent<engine::Rigidbody>()->velocity().Magnitude(), 0.5f) << "at rest, dropping";
  }

  engine::GameObject* car_ = nullptr;
  std::unique_ptr<RouteWalk> route_;
  VehicleReset* reset_ = nullptr;
};

// Driven past the first checkpoint, the vehicle lands on its roof beside the road; three seconds
// later it is set upright on the route where it lay, short of the next checkpoint, and stands
// there on its wheels. The countdown ran on through it and the chain kept its place.
TEST_F(VehicleResetTest, ThreeSecondsOnItsRoofPutItUprightOnTheRouteBehindItsNextCheckpoint) {
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  while (Controller()->cp_count < 1 && engine_->time().gameTime < 120) engine_->Step();
  ASSERT_EQ(Controller()->cp_count, 1);
  engine::Destroy(&driver->gameObject());
  car_->GetComponent<engine::Vehicle>()->readPlayerInput = true;
  engine_->Step();

  const float lay = GateAlong(0) + 25;
  Place(lay, 9, true);
  const float remaining = Remaining();
  const auto took = UntilPutBack(10);
  ASSERT_TRUE(took) << "never put back";
  EXPECT_NEAR(*took, 3.0, 0.2);
  EXPECT_NEAR(Remaining(), remaining - *took, 1.05) << "the countdown ran on";
  ExpectOnTheRoad(GateAlong(1) - 7);
  EXPECT_NEAR(route_->Along(car_->transform().position()), lay, 2) << "where it lay";
  EXPECT_EQ(Controller()->cp_count, 1);
  engine_->RunFor(1.5);
  EXPECT_EQ(car_->GetComponent<engine::Vehicle>()->wheelsOnGround(), 4);
  EXPECT_EQ(reset_->resets(), 1);
}

// Each way of getting stuck, and standing still without a pedal, which is not being stuck.
TEST_F(VehicleResetTest, TheResetControlsAndBeingStuckPutItBackAndNothingElseDoes) {
  struct Case {
    std::string what;
    std::function<void()> make;  // sets the vehicle down and holds what is held
    double within;                                // game seconds it is given
    std::optional<double> expected;               // seconds until it is put back; none: never
    std::function<float()> notPast;
  };
  const auto wall = [this] {  // a wall against the vehicle's nose
    Place(40, 0, false);
    engine_->RunFor(1);
    const engine::Transform& car = car_->transform();
    auto* block = engine::GameObject::Create("Wall");
    block->transform().SetPosition(car.position() + car.rotation() * Vector3{0, 0, 3});
    block->transform().SetRotation(car.rotation());
    block->AddComponent<engine::BoxCollider>()->size = {20, 6, 1};
    engine_->Step();
  };
  const std::vector<Case> cases = {
      {"the reset key, stopped 6 m off the road",
       [this] {
         Place(40, 6, false);
         engine_->RunFor(1);
         engine::Input::FeedKeyDown(engine::KeyCode::Backspace);
       },
       0.5, 0.05, [] { return 45.0f; }},
      {"a tap of R between two frames",
       [this] {
         Place(40, 6, false);
         engine_->RunFor(1);
         engine::Input::FeedKeyDown(engine::KeyCode::R);
         engine::Input::FeedKeyUp(engine::KeyCode::R);
       },
       0.5, 0.05, [] { return 45.0f; }},
      {"the R key held: one reset for one press",
       [this] {
         Place(40, 6, false);
         engine_->RunFor(1);
         engine::Input::FeedKeyDown(engine::KeyCode::R);
         ASSERT_TRUE(UntilPutBack(0.5));
       },
       3.5, std::nullopt, [] { return 45.0f; }},
      {"on its roof past the checkpoint it drove round",
       [this] {
         Gate(0)->GetComponent<Checkpoints>()->SetEnabled(false);
         Place(GateAlong(0) + 20, 8, true);
         ASSERT_EQ(Controller()->cp_count, 0);
       },
       5, 3.0, [this] { return GateAlong(0) - 7; }},
      {"against a wall with the gas held", [wall] {
         wall();
         engine::Input::FeedKeyDown(engine::KeyCode::UpArrow);
       },
       6, 3.0, [] { return 50.0f; }},
      {"against a wall with no pedal", wall, 5, std::nullopt, nullptr},
      {"on its roof while paused",
       [this] {
         Place(40, 6, true);
         Controller()->Pause();
       },
       5, std::nullopt, nullptr},
      {"on its roof beside the finish zone, the finish gate still to pass",
       [this] {
         const auto& chain = Gate(0)->parent()->children();
         for (engine::GameObject* gate : chain) gate->SetActive(gate == chain.back());
         Controller()->cp_count = static_cast<int>(chain.size()) - 1;
         Place(GateAlong(static_cast<int>(chain.size()) - 1) - 4, 14, true);  // clear of the zone
       },
       5, 3.0, [this] { return FinishZoneStart() - 7; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.make();
    const auto took = UntilPutBack(c.within);
    if (!c.expected) {
      EXPECT_FALSE(took) << "put back after " << *took << " s";
      continue;
    }
    ASSERT_TRUE(took) << "never put back";
    EXPECT_NEAR(*took, *c.expected, c.expected > 1 ? 0.3 : 0.05);
    ExpectOnTheRoad(c.notPast());
    engine_->RunFor(1.5);
    EXPECT_FALSE(Controller()->levelCompletePanel->activeInHierarchy()) << "a reset never finishes the level";
    engine::Input::Reset();
  }
}
