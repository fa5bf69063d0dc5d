#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gameplay/CameraController.h"
#include "gameplay/CloseBtn.h"
#include "gameplay/GameplayTypes.h"
#include "gameplay/InputManager.h"
#include "gameplay/OnStartEvent.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTypes.h"
#include "tests/support/TempFolder.h"

namespace {

class SceneUtilitiesTest : public ::testing::Test {
 protected:
  SceneUtilitiesTest() {
    engine::RegisterUiTypes();
    RegisterGameplayTypes();
    engine::Input::Reset();
    engine::SetUpEngine(engine_);
  }
  ~SceneUtilitiesTest() override {
    engine::Input::Reset();
    engine::SceneManager::SetAssetsFolder(std::filesystem::path(OFFROAD_SOURCE_DIR) / "assets");
  }

  // Loads a scene holding the objects described by `objectsJson` and returns the last one.
  engine::GameObject* LoadObject(const std::string& objectsJson) {
    std::ofstream(dir_ / "Utilities.json") << R"({"objects": [)" << objectsJson << "]}";
    engine::SceneManager::SetScenesFolder(dir_);
    const auto loaded = engine::SceneManager::LoadSceneNow("Utilities");
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? engine_.ActiveScene()->roots().back() : nullptr;
  }

  // Drags the primary pointer `dx` pixels to the right during the next frame.
  void DragRight(float dx) {
    engine::Input::FeedPointerDown(0, x_, 300);
    x_ += dx;
    engine::Input::FeedPointerMove(x_, 300);
    engine_.Step();
    engine::Input::FeedPointerUp(0, x_, 300);
  }
  // A drag of `pixels` in the pointer's axis units on this screen.
  static float Axis(float pixels) {
    return pixels * engine::Input::kMouseAxisPerScreenWidth / static_cast<float>(engine::Canvas::screenWidth());
  }
  float Yaw(engine::GameObject* o) const {
    float yaw = o->transform().eulerAngles().y;
    return yaw > 180 ? yaw - 360 : yaw;
  }

  engine::Engine engine_{std::make_unique<engine::FixedStepClock>(1.0 / 60)};
  float x_ = 400;
  TempFolder folder_{"utilities"};
  const std::filesystem::path dir_ = folder_.Path();
};

TEST_F(SceneUtilitiesTest, InputManagerReportsDragsOnlyWhileTheButtonIsHeld) {
  engine::GameObject::Create("Input")->AddComponent<InputManager>();
  std::vector<std::pair<float, float>> events;
  const auto id = InputManager::AddMouseMoved([&](float x, float y) { events.emplace_back(x, y); });
  engine_.Step();

  engine::Input::FeedPointerMove(500, 200);  // moved with the button up
  engine_.Step();
  EXPECT_TRUE(events.empty());

  engine::Input::FeedPointerDown(0, 500, 200);
  engine::Input::FeedPointerMove(530, 190);  // right 30, up 10
  engine_.Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FLOAT_EQ(events[0].first, Axis(10));   // the vertical movement, up positive, comes first
  EXPECT_FLOAT_EQ(events[0].second, Axis(30));  // the horizontal movement comes second

  engine_.Step();  // still held, not moving: an event with no movement
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], (std::pair<float, float>{0, 0}));
  InputManager::RemoveMouseMoved(id);
}

TEST_F(SceneUtilitiesTest, CameraControllerEasesADragOutWithoutTurningBack) {
  engine::GameObject* camera =
      LoadObject(R"({"name": "Camera", "components": [{"type": "CameraController", "_lerpRate": 0.25}]})");
  ASSERT_NE(camera, nullptr);
  engine::GameObject::Create("Input")->AddComponent<InputManager>();
  engine_.Step();

  DragRight(40);
  std::vector<float> yaws{Yaw(camera)};
  for (int i = 0; i < 60; ++i) {
    engine_.Step();
    yaws.push_back(Yaw(camera));
  }
  // A drag to the right turns the object left (negative yaw), a smaller step every frame.
  for (size_t i = 1; i < yaws.size(); ++i) {
    EXPECT_LE(yaws[i], yaws[i - 1]) << i;
    if (i >= 2) {
      EXPECT_LE(std::fabs(yaws[i] - yaws[i - 1]), std::fabs(yaws[i - 1] - yaws[i - 2]) + 1e-4f) << i;
    }
  }
  // The whole turn is the drag less the share eaten on the first frame: drag * (1 - t) / t.
  EXPECT_NEAR(yaws.back(), -Axis(40) * 0.75f / 0.25f, 0.01);
}

// At the ends of the rate's range: 1 or more clears the turn in one frame, so the object does not
// turn; 0 is no damping, so it turns by the drag at once and then stays (it never spins on).
TEST_F(SceneUtilitiesTest, CameraControllerRatesAtTheEndsOfTheRange) {
  for (const auto& [rate, turn] : {std::pair{1.0f, 0.0f}, std::pair{3.0f, 0.0f}, std::pair{0.0f, -Axis(40)},
                                  std::pair{-2.0f, -Axis(40)}}) {
    engine::GameObject* camera =
        LoadObject(R"({"name": "Camera", "components": [{"type": "CameraController", "_lerpRate": )" +
                   std::to_string(rate) + "}]}");
    ASSERT_NE(camera, nullptr);
    engine::GameObject::Create("Input")->AddComponent<InputManager>();
    engine_.Step();
    DragRight(40);
    engine_.RunFrames(2);
    EXPECT_NEAR(Yaw(camera), turn, 1e-3) << rate;
    engine_.RunFrames(30);
    EXPECT_NEAR(Yaw(camera), turn, 1e-3) << rate;
    engine::Destroy(camera);
    engine_.Step();
  }
}

// Destroyed, the controller leaves the drag event, whether its object goes with it or stays; an
// object that stays no longer turns.
TEST_F(SceneUtilitiesTest, DestroyedCameraControllerNoLongerListens) {
  for (bool objectToo : {false, true}) {
    const std::size_t before = InputManager::MouseMovedSubscriberCount();
    engine::GameObject* camera =
        LoadObject(R"({"name": "Camera", "components": [{"type": "CameraController", "_lerpRate": 0.5}]})");
    ASSERT_NE(camera, nullptr);
    CameraController* controller = camera->GetComponent<CameraController>();
    engine::GameObject::Create("Input")->AddComponent<InputManager>();
    engine_.Step();
    ASSERT_EQ(InputManager::MouseMovedSubscriberCount(), before + 1) << objectToo;
    DragRight(40);
    engine_.RunFrames(30);
    const float turned = Yaw(camera);
    ASSERT_LT(turned, -0.1) << "a live controller turns its object; " << objectToo;

    if (objectToo)
      engine::Destroy(camera);
    else
      engine::Destroy(controller);
    engine_.Step();
    EXPECT_EQ(InputManager::MouseMovedSubscriberCount(), before) << objectToo;
    DragRight(40);  // would reach a freed component if it were still subscribed
    engine_.RunFrames(2);
    if (!objectToo) {
      EXPECT_FLOAT_EQ(Yaw(camera), turned);
    }
  }
}

TEST_F(SceneUtilitiesTest, OnStartEventFiresItsCallsAfterTheDelay) {
  engine::GameObject* starter = LoadObject(R"({"name": "Target"}, {"name": "Starter", "components": [
      {"type": "OnStartEvent", "DelayAfterStart": 2.5,
       "OnStart": [{"target": "Target", "call": "SetActive", "arg": false}]}]})");
  ASSERT_NE(starter, nullptr);
  // The target is listed first in the scene and LoadObject returned the last root, so the front
  // root is the target.
  engine::GameObject* target = engine_.ActiveScene()->roots().front();
  std::vector<double> firedAt;
  // This listener joins the SetActive call that came from the scene, so both show when the event
  // fires.
  starter->GetComponent<OnStartEvent>()->OnStart.AddListener(
      [&] { firedAt.push_back(engine::Time::time()); });
  // The runs end at 2.4 s and 2.6 s, on either side of the 2.5 s delay. The time is checked to
  // within one and a half frames, as the event can only fire on a frame.
  engine_.RunFor(2.4);
  EXPECT_TRUE(firedAt.empty());
  EXPECT_TRUE(target->activeSelf());
  engine_.RunFor(0.2);
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_NEAR(firedAt[0], 2.5, 1.5 / 60);
  EXPECT_FALSE(target->activeSelf());
  engine_.RunFor(5);
  EXPECT_EQ(firedAt.size(), 1u);
}

// An event wired to no call in the scene: it is raised once, at its delay, and changes nothing
// in the scene, then or later.
TEST_F(SceneUtilitiesTest, OnStartEventWithNothingToFireJustWaits) {
  engine::GameObject* starter = LoadObject(R"({"name": "Other"}, {"name": "Starter", "components": [
      {"type": "OnStartEvent", "DelayAfterStart": 1, "OnStart": []}]})");
  ASSERT_NE(starter, nullptr);
  engine::GameObject* other = engine_.ActiveScene()->roots().front();
  OnStartEvent* event = starter->GetComponent<OnStartEvent>();
  EXPECT_EQ(event->OnStart.GetPersistentEventCount(), 0u);
  int raised = 0;
  event->OnStart.AddListener([&] { ++raised; });
  engine_.RunFor(0.9);
  EXPECT_EQ(raised, 0);
  engine_.RunFor(0.2);
  EXPECT_EQ(raised, 1);
  engine_.RunFor(5);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_TRUE(starter->activeSelf());
  EXPECT_EQ(engine_.ActiveScene()->roots().size(), 2u);
}

TEST_F(SceneUtilitiesTest, CloseBtnStopsWhenItsObjectGoesInactive) {
  engine::GameObject* close = engine::GameObject::Create("Close");
  CloseBtn* button = close->AddComponent<CloseBtn>();
  button->StartShowButton();
  engine_.RunFor(2);
  close->SetActive(false);
  engine_.RunFor(5);
  EXPECT_FALSE(close->activeSelf());  // the sequence stopped with its object and shows nothing later
}

}  // namespace
