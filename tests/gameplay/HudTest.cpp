#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "RouteWalk.h"
#include "gameplay/Autopilot.h"
#include "gameplay/CheckpointPointer.h"
#include "gameplay/Checkpoints.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/LevelRoute.h"
#include "gameplay/LevelTitle.h"
#include "gameplay/LowTimeWarning.h"
#include "gameplay/Speedometer.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/setup/EngineSetUp.h"

namespace {

float Heading(engine::Vector3 from, engine::Vector3 to) {
  const float h = std::atan2(to.x - from.x, to.z - from.z) * 57.2957795f;
  return h < 0 ? h + 360 : h;
}

// How far p lies from the line from a to b, on the ground.
float DistanceFromLine(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z, length2 = std::max(dx * dx + dz * dz, 1e-6f);
  const float t = std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / length2, 0.0f, 1.0f);
  return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

float AngleBetween(float a, float b) {  // degrees, 0..180
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace

// The HUD's additions over the level's own controls, driven the way the game runs.
class HudTest : public GameSceneTest {
 protected:
  CheckpointPointer* Pointer() const {
    return Object("Canvas/GamePlayPanel/RoutePointer")->GetComponent<CheckpointPointer>();
  }
  engine::GameObject* Chain() const {
    return LevelRoot(1)->GetComponentInChildren<Checkpoints>(true)->cp.Get();
  }
};

// The autopilot drives level 1 to its end. All the way, the pointer names the chain's active
// checkpoint and its arrow points at a place on the route 30-60 m on from the vehicle's nearest
// point on it (farther the faster it goes), or at the checkpoint itself down a road that runs to
// it straight, turned by that place's bearing less the camera's
// heading; its distance is the way left along the route to the checkpoint, and it shrinks as the
// vehicle closes in. Passing a checkpoint moves it on to the next.
TEST_F(HudTest, PointerLeadsAlongTheRouteThroughEveryCheckpointOfLevelOne) {
  StoreChoice(1, 1);
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  const CheckpointPointer* pointer = Pointer();
  const engine::GameObject* pill = Object("Canvas/GamePlayPanel/RoutePointer/Pill");
  engine::GameObject* chain = Chain();
  const engine::Transform& car = Controller()->selectedVehicle->transform();
  const auto* body = Controller()->selectedVehicle->GetComponent<engine::Rigidbody>();
  const RouteWalk route(*LevelRoot(1)->GetComponent<LevelRoute>());

  struct Leg {
    const engine::GameObject* goal;
    float first, last;  // distances read at the leg's first and last sample
  };
  std::vector<Leg> legs;
  int samples = 0, straightToGate = 0;
  float farthestAhead = 0, lastAlong = 0;
  std::optional<float> stoppedReads;
  for (int frame = 0; !driver->outcome() && engine_->time().gameTime < 200; ++frame) {
    engine_->Step();
    if (driver->outcome() || frame % 15 != 0) continue;
    ASSERT_TRUE(pill->activeInHierarchy()) << "at " << engine_->time().gameTime << " s";
    ASSERT_TRUE(pointer->bearing() && pointer->distance() && pointer->onScreen() && pointer->target());
    const engine::GameObject* expected = chain->children()[Controller()->cp_count];
    ASSERT_EQ(pointer->goal(), expected) << "cp_count " << Controller()->cp_count;
    const engine::Vector3 at = car.position(), target = *pointer->target();
    const float along = route.Along(at), targetAlong = route.Along(target);
    EXPECT_LT(route.Off(target), 0.05f) << "the place pointed at lies on the route";
    const float ahead = targetAlong - along, speed = body->velocity().Magnitude();
    const float gateAlong = route.Along(expected->transform().position());
    if (gateAlong - along > 65 && ahead >= gateAlong - along - 1) {
      // Pointed at a far checkpoint itself: only down a road that runs to it straight.
      EXPECT_LE(gateAlong - along, 151.0f);
      for (float s = along; s < gateAlong; s += 2)
        EXPECT_LT(DistanceFromLine(route.At(s).first, route.At(along).first, target), 4.5f)
            << "at " << engine_->time().gameTime << " s";
      ++straightToGate;
    } else if (gateAlong - along > 65) {  // the checkpoint is far ahead, round the road's bends
      EXPECT_GE(ahead, 29.0f) << "at " << engine_->time().gameTime << " s";
      EXPECT_LE(ahead, 61.0f);
      EXPECT_GE(ahead, std::min(59.0f, 30 + 1.5f * speed - 3)) << "farther at speed";
    }
    farthestAhead = std::max(farthestAhead, ahead);
    EXPECT_GE(along, lastAlong - 1) << "the vehicle is read on its way, never back along the route";
    lastAlong = along;
    EXPECT_LT(AngleBetween(*pointer->bearing(), Heading(at, target)), 1.0f);
    const float toGoal = route.Along(expected->transform().position()) - along;
    EXPECT_NEAR(*pointer->distance(), std::max(0.0f, toGoal), 3.0f);
    const engine::Vector3 look = engine::Camera::Main()->transform().rotation() * engine::Vector3{0, 0, 1};
    const float expectedOnScreen = Heading({}, look) - Heading(at, target);
    EXPECT_LT(AngleBetween(-expectedOnScreen, *pointer->onScreen()), 1.0f);
    // The arrow is drawn the way the line from the vehicle to that place runs on the screen.
    const engine::Camera* camera = engine::Camera::Main();
    const engine::Vector3 a = camera->transform().InverseTransformPoint(at), b = camera->transform().InverseTransformPoint(target);
    if (a.z > 1 && b.z > 1) {
      const float tanHalf = std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180), aspect = 16.0f / 9;
      const float ax = (a.x / (a.z * tanHalf * aspect) + 1) * 640, ay = (1 - a.y / (a.z * tanHalf)) * 360;
      const float bx = (b.x / (b.z * tanHalf * aspect) + 1) * 640, by = (1 - b.y / (b.z * tanHalf)) * 360;
      EXPECT_LT(AngleBetween(std::atan2(bx - ax, ay - by) * 57.2957795f, *pointer->drawn()), 1.0f);
    }
    EXPECT_LE(AngleBetween(pointer->frameAngle(), *pointer->drawn()), 2.5f + 0.01f);
    EXPECT_EQ(Object("Canvas/GamePlayPanel/RoutePointer/Pill/Text")->GetComponent<engine::Text>()->text,
              CheckpointPointer::DistanceText(*pointer->distance()));
    if (legs.empty() || legs.back().goal != expected) legs.push_back({expected, *pointer->distance(), 0});
    legs.back().last = *pointer->distance();
    if (body->isKinematic) stoppedReads = *pointer->distance();  // held in the finish zone
    ++samples;
  }
  ASSERT_EQ(driver->outcome(), Autopilot::Outcome::Complete);
  ASSERT_TRUE(stoppedReads) << "the finish zone held the vehicle";
  EXPECT_LT(*stoppedReads, 3.0f) << "the finish zone holds the vehicle at the finish gate";
  EXPECT_GT(samples, 20);
  EXPECT_GT(farthestAhead, 45) << "at the autopilot's cruising speed the arrow looks well ahead";
  EXPECT_GT(straightToGate, 0) << "level one has a straight run to a gate in sight";
  EXPECT_LT(straightToGate, samples / 2) << "and bends where the arrow leads round them";
  ASSERT_EQ(legs.size(), chain->children().size()) << "one leg a checkpoint, in order";
  for (size_t i = 0; i < legs.size(); ++i) {
    EXPECT_EQ(legs[i].goal, chain->children()[i]);
    EXPECT_LT(legs[i].last, legs[i].first * 0.5f) << "leg " << i << " closes in";
  }
  EXPECT_FALSE(pill->activeInHierarchy()) << "the level-complete panel hides it";
}

// A vehicle that drives on past a checkpoint beside it, without passing through, is pointed
// straight back at the checkpoint.
TEST_F(HudTest, PointerTurnsBackToACheckpointMissed) {
  StoreChoice(1, 1);
  LoadGame();
  engine_->Step();
  const CheckpointPointer* pointer = Pointer();
  engine::GameObject* gate = Chain()->children()[0];
  const RouteWalk route(*LevelRoot(1)->GetComponent<LevelRoute>());
  engine::GameObject* vehicle = Controller()->selectedVehicle.Get();
  // Step the vehicle along the route to 40 m past the checkpoint, 12 m to its right, the way a
  // player who went round it would come, with the checkpoint's trigger out of the way.
  gate->GetComponent<Checkpoints>()->SetEnabled(false);
  const float gateAlong = route.Along(gate->transform().position());
  for (float s = 0; s <= gateAlong + 40; s += 5) {
    const auto [at, direction] = route.At(s);
    vehicle->transform().SetPosition(at + engine::Vector3{direction.z, 0, -direction.x} * 12 + engine::Vector3{0, 3, 0});
    engine_->Step();
  }
  ASSERT_EQ(pointer->goal(), gate);
  ASSERT_TRUE(pointer->target());
  EXPECT_TRUE(engine::ApproximatelyEqual(*pointer->target(), gate->transform().position()));
  const engine::Vector3 at = vehicle->transform().position(), g = gate->transform().position();
  EXPECT_NEAR(*pointer->distance(), std::hypot(g.x - at.x, g.z - at.z), 0.5f);
}

// With none of the chain active (every checkpoint behind, the finish zone still ahead), the
// pointer leads to the finish zone; paused, it is hidden with the rest of the HUD, and it comes
// back on resume.
TEST_F(HudTest, PointerFallsBackToTheFinishAndHidesWhilePaused) {
  StoreChoice(1, 1);
  LoadGame();
  engine_->Step();
  const CheckpointPointer* pointer = Pointer();
  const engine::GameObject* pill = Object("Canvas/GamePlayPanel/RoutePointer/Pill");
  ASSERT_EQ(pointer->goal(), Chain()->children()[0]);
  EXPECT_TRUE(pill->activeInHierarchy());

  for (engine::GameObject* gate : Chain()->children()) gate->SetActive(false);
  engine_->Step();
  EXPECT_EQ(pointer->goal(), &LevelRoot(1)->GetComponentInChildren<FinishLevel>()->gameObject());

  Controller()->Pause();
  engine_->Step();
  EXPECT_FALSE(pill->activeInHierarchy());
  Controller()->Resume();
  engine_->Step();
  EXPECT_TRUE(pill->activeInHierarchy());
  EXPECT_TRUE(pointer->distance());
}

// The speedometer reads 0 with the vehicle standing at its spawn and, while the autopilot drives
// level 1, the speed of the vehicle's body in km/h.
TEST_F(HudTest, SpeedometerReadsTheVehiclesSpeedInKmh) {
  StoreChoice(1, 1);
  LoadGame();
  const auto* speedometer = Object("Canvas/GamePlayPanel/Speedometer")->GetComponent<Speedometer>();
  const auto* shown = Object("Canvas/GamePlayPanel/Speedometer/Speed")->GetComponent<engine::Text>();
  engine_->RunFor(3);  // dropped onto the ground and settled, no pedal pressed
  EXPECT_LE(speedometer->kmh(), 1);
  EXPECT_EQ(shown->text, std::to_string(speedometer->kmh()));

  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  const auto* body = Controller()->selectedVehicle->GetComponent<engine::Rigidbody>();
  int fastest = 0, samples = 0;
  for (int frame = 0; !driver->outcome() && engine_->time().gameTime < 200; ++frame) {
    engine_->Step();
    // The finish zone stops the vehicle dead in the step after the frame's reading.
    if (driver->outcome() || frame % 30 != 0 || body->isKinematic) continue;
    const engine::Vector3 v = body->velocity();
    const float kmh = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * 3.6f;
    EXPECT_NEAR(speedometer->kmh(), kmh, std::fmax(2.0f, 0.05f * kmh)) << "at " << engine_->time().gameTime << " s";
    EXPECT_EQ(shown->text, std::to_string(speedometer->kmh()));
    fastest = std::max(fastest, speedometer->kmh());
    ++samples;
  }
  EXPECT_GT(samples, 10);
  EXPECT_GT(fastest, 35) << "the autopilot cruises at about 47 km/h";
}

// A level of 20 s: the countdown's text stays as it is until it reads 00:10, then turns red on a
// dark red pill, flashes and swells at each new second with one tick, ten ticks in all (00:10 to
// 00:01), and none once the time is over.
TEST_F(HudTest, CountdownWarnsInItsLastTenSeconds) {
  StoreChoice(1, 1);
  LoadEditedGame([](nlohmann::json& document) { ControllerData(document)["timerText"][0] = {0, 20}; });
  const auto* warning = Object("Canvas/GamePlayPanel/Timer")->GetComponent<LowTimeWarning>();
  const auto* text = Object("Canvas/GamePlayPanel/Timer")->GetComponent<engine::Text>();
  const auto* back = Object("Canvas/GamePlayPanel/TimerBack")->GetComponent<engine::Image>();
  const engine::Color normalBack = back->color;
  ASSERT_NE(warning->tick, nullptr);

  const struct {
    double at;  // seconds of game time since the level started
    const char* shows;
    bool warns;
    int ticks;
    bool pulsing;  // a tick less than LowTimeWarning::kPulseSeconds ago
  } moments[] = {
      {5.0, "00:15", false, 0, false},  {9.3, "00:11", false, 0, false}, {9.6, "00:10", true, 1, true},
      {12.0, "00:08", true, 3, false}, {12.6, "00:07", true, 4, true},  {16.2, "00:04", true, 7, false},
  };
  for (const auto& m : moments) {
    engine_->RunFor(m.at - engine_->time().gameTime);
    SCOPED_TRACE(m.shows);
    EXPECT_EQ(text->text, m.shows);
    EXPECT_EQ(warning->warning(), m.warns);
    EXPECT_EQ(warning->ticks(), m.ticks);
    if (!m.warns) {
      EXPECT_EQ(text->color, engine::Color::White());
      EXPECT_EQ(back->color, normalBack);
      EXPECT_EQ(text->fontSize, 58);
      continue;
    }
    EXPECT_EQ(back->color, warning->warningBackColor);
    if (m.pulsing) {
      EXPECT_GT(text->fontSize, 58);
      EXPECT_GT(text->color.g, warning->warningColor.g) << "brighter than the warning red";
    } else {
      EXPECT_EQ(text->fontSize, 58);
      EXPECT_EQ(text->color, warning->warningColor);
    }
  }
  engine_->RunFor(23 - engine_->time().gameTime);
  EXPECT_TRUE(CountDown()->timeOver);
  EXPECT_EQ(warning->ticks(), 10);
}

// The level's title as it starts, with the first level's driving hint in the stored control mode.
TEST_F(HudTest, LevelTitleNamesTheLevelAndLevelOneSaysHowToDrive) {
  const struct {
    int level;
    const char* controls;  // nullptr: never stored (so first: each level start stores a mode)
    const char* title;
    const char* hint;  // nullptr: no hint line
  } cases[] = {
      {1, nullptr, "Level 1 \u00b7 Sandy Start", "Hold Gas to drive \u00b7 steer with < >"},
      {1, "Steering", "Level 1 \u00b7 Sandy Start", "Hold Gas to drive \u00b7 turn the wheel to steer"},
      {1, "Tilt", "Level 1 \u00b7 Sandy Start", "Hold Gas to drive \u00b7 tilt the phone to steer"},
      {3, "Arrows", "Level 3 \u00b7 Puddle Jumper", nullptr},
      {25, "Steering", "Level 25 \u00b7 The Summit Run", nullptr},
      {0, "Arrows", nullptr, nullptr},  // no level set up, no title
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    StoreChoice(1, c.level);
    if (c.controls) store_.Store().SetString(PrefsKeys::Controls, c.controls);
    LoadGame();
    engine_->RunFor(0.5);
    const engine::GameObject* titlePill = Object("Canvas/GamePlayPanel/LevelTitle/Title");
    const engine::GameObject* hintPill = Object("Canvas/GamePlayPanel/LevelTitle/Hint");
    if (!c.title) {
      EXPECT_FALSE(titlePill->activeInHierarchy());
      EXPECT_FALSE(hintPill->activeInHierarchy());
      continue;
    }
    ASSERT_TRUE(titlePill->activeInHierarchy());
    EXPECT_EQ(titlePill->FindChild("Text")->GetComponent<engine::Text>()->text, c.title);
    EXPECT_EQ(hintPill->activeInHierarchy(), c.hint != nullptr);
    if (c.hint) {
      EXPECT_EQ(hintPill->FindChild("Text")->GetComponent<engine::Text>()->text, c.hint);
    }
  }
}

// The title stays for 2.5 s, fades over the next 0.6 s and hides; a mode chosen while it shows
// changes the hint at once.
TEST_F(HudTest, LevelTitleFadesOutAfterItsSecondsAndFollowsTheMode) {
  StoreChoice(1, 1);
  LoadGame();
  const auto* title = Object("Canvas/GamePlayPanel/LevelTitle")->GetComponent<LevelTitle>();
  const auto* text = Object("Canvas/GamePlayPanel/LevelTitle/Title/Text")->GetComponent<engine::Text>();
  const auto* hint = Object("Canvas/GamePlayPanel/LevelTitle/Hint/Text")->GetComponent<engine::Text>();
  engine_->RunFor(1);
  Controller()->Steering();
  engine_->Step();
  EXPECT_EQ(hint->text, LevelTitle::HintFor(engine::SteeringMode::Steering));

  engine_->RunFor(2.3 - engine_->time().gameTime);
  EXPECT_TRUE(title->showing());
  EXPECT_FLOAT_EQ(text->color.a, 1);
  engine_->RunFor(2.8 - engine_->time().gameTime);
  EXPECT_GT(text->color.a, 0.2f);
  EXPECT_LT(text->color.a, 0.8f);
  EXPECT_FLOAT_EQ(hint->color.a, text->color.a);
  engine_->RunFor(3.3 - engine_->time().gameTime);
  EXPECT_FALSE(title->showing());
  EXPECT_FALSE(Object("Canvas/GamePlayPanel/LevelTitle/Title")->activeInHierarchy());
  EXPECT_FALSE(Object("Canvas/GamePlayPanel/LevelTitle/Hint")->activeInHierarchy());
}
