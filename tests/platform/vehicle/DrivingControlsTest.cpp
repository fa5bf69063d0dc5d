#include <gtest/gtest.h>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/DriveButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/TiltSteering.h"
#include "tests/platform/vehicle/VehicleFixture.h"

namespace engine::testing {
namespace {

// A 1280 x 720 HUD: left and right arrows bottom left, gas and brake pedals bottom right,
// the steering wheel (200 units round, centred at 200, 200) over the arrows, and tilt.
class DrivingControlsTest : public VehicleFixture {
 protected:
  DrivingControlsTest() {
    RegisterUiTypes();
    Canvas::SetScreenSize(1280, 720);
    GameObject* hud = GameObject::Create("Hud");
    hud->AddComponent<Canvas>();
    left_ = Control(hud, "Left", {60, 60}, DriveButton::Action::Left);
    right_ = Control(hud, "Right", {220, 60}, DriveButton::Action::Right);
    Control(hud, "Gas", {1200, 60}, DriveButton::Action::Gas);
    Control(hud, "Brake", {1060, 60}, DriveButton::Action::Brake);
    wheel_ = GameObject::Create("Wheel", hud);
    auto* rect = wheel_->AddComponent<RectLayout>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {200, 200};
    rect->sizeDelta = {200, 200};
    wheel_->AddComponent<SteeringWheel>();
    hud->AddComponent<TiltSteering>();
    car_ = MakeVehicle();
    V(car_).readPlayerInput = true;
    Settle();
  }

  GameObject* Control(GameObject* hud, const std::string& name, Vector2 at, DriveButton::Action action) {
    GameObject* o = GameObject::Create(name, hud);
    auto* rect = o->AddComponent<RectLayout>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = at;
    rect->sizeDelta = {100, 100};
    o->AddComponent<DriveButton>()->action = action;
    return o;
  }
  // Canvas units (origin bottom left) to screen pixels (origin top left) on this 1280 x 720 screen.
  static float X(float x) { return x; }
  static float Y(float y) { return 720 - y; }
  static void Mode(SteeringMode mode) { DriveControls::Current().SetSteeringMode(mode); }

  GameObject *left_, *right_, *wheel_, *car_;
};

TEST_F(DrivingControlsTest, TwoThumbsAtOnceHoldTheGasAndTheRightArrow) {
  Mode(SteeringMode::Arrows);
  Input::FeedTouchDown(1, X(1200), Y(60));  // gas
  Input::FeedTouchDown(2, X(220), Y(60));   // right arrow
  engine_.RunFor(2);
  EXPECT_EQ(V(car_).command().throttle, 1);
  EXPECT_EQ(V(car_).command().steer, 1);
  EXPECT_GT(V(car_).speed(), 5);
  EXPECT_GT(car_->transform().position().x, 0.5f);  // turned right
  Input::FeedTouchUp(2, X(220), Y(60));
  Input::FeedTouchMove(1, X(1060), Y(60));  // the thumb slides onto the brake
  engine_.RunFrames(1);
  EXPECT_EQ(V(car_).command().steer, 0);
  EXPECT_EQ(V(car_).command().throttle, 0);
  EXPECT_EQ(V(car_).command().brake, 1);
  Input::FeedTouchUp(1, X(1060), Y(60));
  engine_.RunFrames(1);
  EXPECT_EQ(V(car_).command().brake, 0);
}

TEST_F(DrivingControlsTest, TheWheelTurnsByDraggingRoundItsCentreAndSpringsBackWhenLetGo) {
  Mode(SteeringMode::Steering);
  // A finger on the wheel's top edge drags a quarter turn clockwise, to its right edge.
  Input::FeedTouchDown(7, X(200), Y(290));
  engine_.RunFrames(1);
  Input::FeedTouchMove(7, X(290), Y(200));
  engine_.RunFrames(1);
  auto* wheel = wheel_->GetComponent<SteeringWheel>();
  EXPECT_NEAR(wheel->angle(), 90, 0.5f);
  EXPECT_NEAR(V(car_).command().steer, 0.5f, 0.01f);
  // Arrows do nothing in this mode.
  Input::FeedTouchDown(8, X(60), Y(60));
  engine_.RunFrames(1);
  EXPECT_NEAR(V(car_).command().steer, 0.5f, 0.01f);
  Input::FeedTouchUp(8, X(60), Y(60));
  Input::FeedTouchUp(7, X(290), Y(200));
  engine_.RunFor(0.1f);
  EXPECT_LT(wheel->angle(), 90 - 40);
  engine_.RunFor(0.5f);
  EXPECT_EQ(wheel->angle(), 0);
  EXPECT_EQ(V(car_).command().steer, 0);
  // A mode switch takes effect at once: back to arrows, the wheel is ignored.
  Mode(SteeringMode::Arrows);
  Input::FeedTouchDown(9, X(200), Y(290));
  Input::FeedTouchMove(9, X(290), Y(200));
  engine_.RunFrames(2);
  EXPECT_EQ(V(car_).command().steer, 0);
}

TEST_F(DrivingControlsTest, TiltSteersFromTheAccelerometerOrElseTheMousesPlace) {
  Mode(SteeringMode::Tilt);
  Input::FeedPointerMove(1280 * 0.75f, 300);  // no accelerometer: three quarters across
  engine_.RunFrames(1);
  EXPECT_NEAR(V(car_).command().steer, 0.5f, 0.01f);
  // Held in landscape and turned 16.5 degrees: half-way to full lock past the 3 degree dead zone.
  const float g = 9.81f, a = 16.5f * 3.14159265f / 180;
  GameControllers::FeedAcceleration({0, -g * std::sin(a), g * std::cos(a)});
  engine_.RunFrames(1);
  EXPECT_NEAR(V(car_).command().steer, 0.5f, 0.01f);
  GameControllers::FeedAcceleration({0, 0.2f, g});
  engine_.RunFrames(1);
  EXPECT_EQ(V(car_).command().steer, 0);
  // The keyboard always works, and a controller's stick and triggers too.
  Input::FeedKeyDown(KeyCode::A);
  engine_.RunFrames(1);
  EXPECT_EQ(V(car_).command().steer, -1);
  Input::FeedKeyUp(KeyCode::A);
  GameControllers::FeedConnected(true);
  GameControllers::FeedAxis(GameControllers::Axis::RightTrigger, 0.7f);
  GameControllers::FeedAxis(GameControllers::Axis::LeftX, 0.56f);
  engine_.RunFrames(1);
  EXPECT_FLOAT_EQ(V(car_).command().throttle, 0.7f);
  EXPECT_NEAR(V(car_).command().steer, 0.5f, 0.01f);
}

TEST_F(DrivingControlsTest, TheFramesCommandGoesToThePlayersVehiclesAndScriptedOnesKeepTheirOwn) {
  Mode(SteeringMode::Arrows);
  GameObject* scripted = MakeVehicle({10, 1.2f, 0});
  GameObject* parked = MakeVehicle({-10, 1.2f, 0});
  V(parked).readPlayerInput = true;
  parked->SetActive(false);
  Drive(scripted, 0, 0, -0.25f);
  Input::FeedKeyDown(KeyCode::W);
  Input::FeedKeyDown(KeyCode::H);
  Input::FeedTouchDown(3, X(220), Y(60));  // right arrow
  engine_.RunFrames(1);
  const DriveCommand& frame = DriveControls::Current().command();
  EXPECT_EQ(frame.throttle, 1);
  EXPECT_EQ(frame.steer, 1);
  EXPECT_TRUE(frame.horn);
  EXPECT_FALSE(frame.reset);
  EXPECT_EQ(V(car_).command().throttle, 1);
  EXPECT_TRUE(V(car_).command().horn);
  EXPECT_EQ(V(scripted).command().throttle, 0);
  EXPECT_EQ(V(scripted).command().steer, -0.25f);
  EXPECT_EQ(V(parked).command().throttle, 0);  // inactive: handed nothing
  // The on-screen report is the frame's own: once the finger lifts, the arrow no longer steers.
  Input::FeedTouchUp(3, X(220), Y(60));
  Input::FeedKeyUp(KeyCode::H);
  engine_.RunFrames(1);
  EXPECT_EQ(V(car_).command().steer, 0);
  EXPECT_FALSE(V(car_).command().horn);
}

}  // namespace
}  // namespace engine::testing
