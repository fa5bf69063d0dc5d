#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameSceneFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/BestRunRecorder.h"
#include "gameplay/CameraViews.h"
#include "gameplay/CheckpointSplit.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/vehicle/DrivingCamera.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/vehicle/WheelEffects.h"

namespace {

struct Size {
  int width, height;
};

constexpr double kLateStart = 0.9;  // seconds the second run waits before it drives
constexpr float kBeside = 3.0f;     // metres right of the route's line the second run keeps to

std::string Name(Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

}  // namespace

// The level's four screens drawn headless at a phone's two common sizes: the HUD while the
// autopilot drives, the pause panel, the level-complete panel and the game-over panel. The PNGs
// go to $OFFROAD_SHOTS_DIR when it is set (the README's pictures), else to a scratch folder.
class GameScreensTest : public GameSceneTest, public ::testing::WithParamInterface<Size> {
 protected:
  std::filesystem::path Folder() {
    if (const char* dir = std::getenv("OFFROAD_SHOTS_DIR")) return dir;
    return TempDir();
  }
  // Draws the frame, saves it as <prefix><what>-<size>.png, returns its pixels.
  engine::Texture Shoot(const std::string& what, const std::string& prefix = "game-") {
    const Size size = GetParam();
    engine::Canvas::SetScreenSize(size.width, size.height);
    engine::OffscreenRenderer offscreen(size.width, size.height);
    EXPECT_EQ(offscreen.error(), "");
    engine::Texture frame = offscreen.RenderFrame();
    EXPECT_EQ(engine::SavePng(frame, Folder() / (prefix + what + "-" + Name(size) + ".png")).error(), "");
    return frame;
  }
  // The colour (0..255 a channel) at a point given as fractions of the frame.
  static engine::Vector3 At(const engine::Texture& t, float fx, float fy) {
    const int x = std::min(t.width - 1, int(fx * t.width)), y = std::min(t.height - 1, int(fy * t.height));
    const auto* p = &t.pixels[(size_t(y) * t.width + x) * 4];
    return {float(p[0]), float(p[1]), float(p[2])};
  }
};

TEST_P(GameScreensTest, TheFourScreensOfALevel) {
  StoreChoice(1, 1);
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  engine_->RunFor(12);
  ASSERT_FALSE(driver->outcome());
  const engine::Texture driving = Shoot("hud");
  ASSERT_FALSE(driving.Empty());
  // The desert's road: dust behind the wheels.
  EXPECT_GT(Controller()->selectedVehicle->GetComponent<engine::WheelEffects>()->LiveParticles(engine::WheelEffects::Dust),
            5);
  Shoot("dust-desert", "ground-");

  Controller()->Pause();
  engine_->Step();
  const engine::Texture paused = Shoot("pause");
  Controller()->Resume();

  while (!driver->outcome() && engine_->time().gameTime < 200) engine_->Step();
  ASSERT_EQ(driver->outcome(), Autopilot::Outcome::Complete);
  // The card shows once its lines are all written, the same frame or a frame or two after the panel.
  engine::GameObject* card = Object("Canvas/LevelCompletePanel/Card");
  for (int frame = 0; frame < 3 && !card->activeSelf(); ++frame) engine_->Step();
  ASSERT_TRUE(card->activeSelf());
  const auto line = [&](const char* name) {
    return Object(std::string("Canvas/LevelCompletePanel/Card/") + name)->GetComponent<engine::Text>()->text;
  };
  EXPECT_EQ(line("TimeTaken").size(), std::string("Time: 00:50.3").size()) << line("TimeTaken");
  EXPECT_EQ(line("BestTime").rfind("Best: ", 0), 0u) << line("BestTime");
  EXPECT_NE(line("CoinsEarned"), "Coins earned: 0");
  EXPECT_TRUE(Object("Canvas/LevelCompletePanel/Card/Stars")->activeSelf());
  const engine::Texture complete = Shoot("complete");

  Object("Canvas/LevelCompletePanel")->SetActive(false);
  Controller()->GameOverFunc();
  engine_->Step();
  const engine::Texture over = Shoot("gameover");

  // Each panel's card covers the middle of the screen in its dark blue (sampled beside its
  // buttons) over the dimmed level; the HUD leaves the middle to the world.
  auto cardColoured = [](engine::Vector3 c) { return c.x < 45 && c.y < 55 && c.z < 70 && c.z > c.x; };
  for (const engine::Texture* panel : {&paused, &complete, &over})
    EXPECT_TRUE(cardColoured(At(*panel, 0.34f, 0.5f))) << Name(GetParam());
  EXPECT_FALSE(cardColoured(At(driving, 0.34f, 0.5f)));
}

// Level 1 twice: the first run is the best; the second sets off a little late and keeps a few
// metres right of the first one's line, so its ghost drives beside it, a little ahead, and the HUD
// shows it behind at the first checkpoint.
TEST_P(GameScreensTest, TheSecondRunDrivesBesideItsGhostWithItsSplit) {
  StoreChoice(1, 1);
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  while (!driver->outcome() && engine_->time().gameTime < 200) engine_->Step();
  ASSERT_EQ(driver->outcome(), Autopilot::Outcome::Complete);

  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(*engine_);
  LoadGame();
  engine_->RunFor(kLateStart);
  driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  driver->lineOffset = kBeside;
  auto* split = Object("Canvas/GamePlayPanel/Split")->GetComponent<CheckpointSplit>();
  while (!split->shown() && !driver->outcome() && engine_->time().gameTime < 200) engine_->Step();
  ASSERT_TRUE(split->shown());
  engine_->RunFor(0.5);
  const engine::GameObject* ghost = Controller()->gameObject().GetComponent<BestRunRecorder>()->ghost();
  ASSERT_TRUE(ghost && ghost->activeSelf());
  // Where the ghost is seen from the vehicle: beside it, to the left of its line, a little ahead.
  const engine::Vector3 seen =
      Controller()->selectedVehicle->transform().InverseTransformPoint(ghost->transform().position());
  EXPECT_LT(seen.x, -1.5f) << "beside, not on top";
  EXPECT_GT(seen.z, 0.0f) << "ahead";
  EXPECT_LT(seen.z, 15.0f) << "near";
  const engine::Text* label = split->label.Get();
  EXPECT_EQ(label->text[0], '+') << label->text;
  EXPECT_GT(*split->shown(), 0.0f);
  EXPECT_LT(*split->shown(), kLateStart + 0.5);
  Shoot("ghost");
}

// Level 1 as it starts, its title and the driving hint over the level, and its countdown in its
// last seconds, red and pulsing.
TEST_P(GameScreensTest, TheStartAndTheLastSecondsOfALevel) {
  StoreChoice(1, 1);
  LoadGame();
  engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  engine_->RunFor(1.2);
  ASSERT_TRUE(Object("Canvas/GamePlayPanel/LevelTitle/Title")->activeInHierarchy());
  ASSERT_TRUE(Object("Canvas/GamePlayPanel/LevelTitle/Hint")->activeInHierarchy());
  Shoot("start");

  engine_->RunFor(8);
  CountDown()->minutes = 0;
  CountDown()->seconds = 7.6f;
  engine_->RunFor(0.25);  // a tick at 00:07, 0.1 s in, and the pulse under way
  ASSERT_EQ(Object("Canvas/GamePlayPanel/Timer")->GetComponent<engine::Text>()->text, "00:07");
  Shoot("lasttime");
}

// The HUD in Wheel mode: a finger drags the steering wheel a quarter turn and more clockwise, and
// the wheel is drawn turned (its amber mark has left twelve o'clock for where the finger took it);
// let go, it springs back.
TEST_P(GameScreensTest, InWheelModeTheWheelTurnsWithTheFingerAndSpringsBack) {
  StoreChoice(1, 1);
  LoadGame();
  Controller()->Steering();
  engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  engine_->RunFor(6);
  const Size size = GetParam();
  engine::Canvas::SetScreenSize(size.width, size.height);
  auto* wheel = Object("Canvas/GamePlayPanel/Steer")->GetComponent<engine::SteeringWheel>();
  ASSERT_TRUE(wheel && wheel->gameObject().activeInHierarchy());
  const float scale = float(size.height) / 720, cx = 190 * scale, cy = float(size.height) - 190 * scale;
  const float reach = 100 * scale;  // the finger's distance from the wheel's centre
  const auto fingerAt = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return engine::Vector2{cx + reach * std::sin(a), cy - reach * std::cos(a)};
  };
  constexpr float kTurn = 110;
  engine::Input::FeedTouchDown(5, fingerAt(0).x, fingerAt(0).y);
  engine_->Step();
  for (float degrees = 10; degrees <= kTurn; degrees += 10) {
    engine::Input::FeedTouchMove(5, fingerAt(degrees).x, fingerAt(degrees).y);
    engine_->Step();
  }
  EXPECT_NEAR(wheel->angle(), kTurn, 1);
  const engine::Texture turned = Shoot("hud-wheel");
  // The mark sits on the rim, 0.42 of the wheel's drawn width from its centre.
  const auto isAmber = [](engine::Vector3 c) { return c.x > 200 && c.y > 120 && c.y < 200 && c.z < 90; };
  const float rim = 0.42f * 280 * scale, a = kTurn * 3.14159265f / 180;
  EXPECT_TRUE(isAmber(At(turned, (cx + rim * std::sin(a)) / size.width, (cy - rim * std::cos(a)) / size.height)));
  EXPECT_FALSE(isAmber(At(turned, cx / size.width, (cy - rim) / size.height)));
  engine::Input::FeedTouchUp(5, fingerAt(kTurn).x, fingerAt(kTurn).y);
  engine_->RunFor(1);
  EXPECT_EQ(wheel->angle(), 0);
}

// The view button and the C key step the driving camera through near chase, far chase and bonnet
// and back, each kept under "CameraView" for the next level; each view is drawn (game-view-*.png).
// Near sits close behind the vehicle, far farther and higher, the bonnet view on the vehicle
// looking the way it faces.
TEST_P(GameScreensTest, TheViewButtonAndTheCKeyCycleTheCameraAndTheChoiceIsKept) {
  StoreChoice(1, 1);
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  engine_->RunFor(10);
  ASSERT_FALSE(driver->outcome());
  engine::GameObject* car = Controller()->selectedVehicle.Get();
  engine::GameObject* camera = Object("MainCamera");
  auto where = [&] { return car->transform().InverseTransformPoint(camera->transform().position()); };
  auto press = [&](bool key) {
    if (key) {
      engine::Input::FeedKeyDown(engine::KeyCode::C);
      engine_->Step();
      engine::Input::FeedKeyUp(engine::KeyCode::C);
    } else {
      Object("MainCamera")->GetComponent<CameraViews>()->CycleView();  // what the HUD's button calls
    }
    engine_->RunFor(0.5);
  };
  const engine::Vector3 nearChase = where();
  EXPECT_LT(nearChase.z, -4.0f) << "behind";
  Shoot("view-near");
  press(true);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::CameraView), 1);
  const engine::Vector3 farChase = where();
  EXPECT_LT(farChase.z, nearChase.z - 3) << "farther behind";
  EXPECT_GT(farChase.y, nearChase.y) << "higher";
  Shoot("view-far");
  press(false);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::CameraView), 2);
  const engine::Vector3 bonnet = where();
  EXPECT_LT(std::hypot(bonnet.x, bonnet.z), 3.0f) << "on the vehicle";
  const engine::Vector3 looks = camera->transform().rotation() * engine::Vector3{0, 0, 1};
  const engine::Vector3 faces = car->transform().rotation() * engine::Vector3{0, 0, 1};
  EXPECT_GT(looks.x * faces.x + looks.z * faces.z, 0.95f);
  Shoot("view-bonnet");
  // The next level starts in the kept view; one more press goes back to the near chase.
  engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
  engine::SetUpEngine(*engine_);
  LoadGame();
  engine_->RunFor(1);
  EXPECT_EQ(Object("MainCamera")->GetComponent<engine::DrivingCamera>()->view(), engine::DrivingCamera::View::Bonnet);
  camera = Object("MainCamera");
  car = Controller()->selectedVehicle.Get();
  press(true);
  EXPECT_EQ(Prefs::GetInt(PrefsKeys::CameraView), 0);
  EXPECT_LT(where().z, -4.0f);
}

// Level 9's first ford, between two stretches of mud: the autopilot drives into the mud, which
// flies from the wheels (ground-mud-level09), and through the ford, where spray bursts from them
// (ground-ford-spray).
TEST_P(GameScreensTest, MudFliesInTheMudAndSprayBurstsInTheFordOfLevel9) {
  StoreChoice(1, 9);
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  const engine::GameObject* car = Controller()->selectedVehicle.Get();
  const auto* vehicle = car->GetComponent<engine::Vehicle>();
  const auto* effects = car->GetComponent<engine::WheelEffects>();
  ASSERT_TRUE(vehicle && effects);
  // Runs until every wheel has stood on `ground` for `seconds`; false if that never comes.
  const auto allWheelsOn = [&](engine::Surface ground, double seconds) {
    double on = 0;
    while (on < seconds && !driver->outcome() && engine_->time().gameTime < 60) {
      engine_->Step();
      bool all = true;
      for (int w = 0; w < 4; ++w) all = all && vehicle->WheelOnGround(w) && vehicle->WheelGround(w).surface == ground;
      on = all ? on + engine_->time().deltaTime : 0;
    }
    return on >= seconds;
  };
  ASSERT_TRUE(allWheelsOn(engine::Surface::Mud, 0.5));
  EXPECT_GT(effects->LiveParticles(engine::WheelEffects::Mud), 10);
  EXPECT_GT(effects->Tracks(), 20);
  Shoot("mud-level09", "ground-");
  ASSERT_TRUE(allWheelsOn(engine::Surface::Water, 0.3));
  EXPECT_GT(effects->LiveParticles(engine::WheelEffects::Spray), 10);
  Shoot("ford-spray", "ground-");
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreensTest, ::testing::Values(Size{1280, 720}, Size{2400, 1080}),
                         [](const auto& info) { return Name(info.param); });
