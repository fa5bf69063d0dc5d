/*
 * Lets the autopilot play the level scene inside the test process and checks how the run ends: on
 * the panels, in the saved player values and in the recorded ad calls. A test first edits the
 * scene's JSON while it loads, to swap in a practice level, bend the route or shorten the time
 * limit. It then steps the engine until the autopilot reports an outcome. A run that reaches no
 * end leaves the outcome empty, so the tests assert that there is one before they read it.
 */
#include <cmath>
#include <fstream>
#include <string>

#include "GameSceneFixture.h"
#include "gameplay/Autopilot.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Graphics.h"

// The autopilot driving the real level scene in-process, to either end.
class AutopilotTest : public GameSceneTest {
 protected:
  // Runs until the autopilot sees an end, at most `seconds` of game time.
  Autopilot* DriveFor(double seconds) {
    // Call this after the scene is loaded. The limit is compared with the engine's own game time,
    // which is not reset here, so time already played counts towards it.
    auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    while (!driver->outcome() && engine_->time().gameTime < seconds) engine_->Step();
    return driver;
  }
  bool Shown(const std::string& panel) const { return Object("Canvas/" + panel)->activeSelf(); }
  std::string Reason() const {
    return Object("Canvas/GameOverPanel/Card/Reason")->GetComponent<engine::Text>()->text;
  }

  // Puts practice level `name` (scripts/practice_levels.py) into slot 1, at the origin, with
  // its spawn; `route` replaces its LevelRoute's waypoints when given.
  static void PracticeInSlotOne(nlohmann::json& document, const std::string& name,
                                const nlohmann::json& route = nullptr) {
    const nlohmann::json level = nlohmann::json::parse(
        std::ifstream(std::string(OFFROAD_SOURCE_DIR) + "/assets/levels/practice/" + name + ".json"));
    // Relies on the practice file keeping its LevelRoute as the first component of its first
    // object.
    const nlohmann::json& waypoints = level["objects"][0]["components"][0]["waypoints"];
    for (auto& object : document["objects"]) {
      if (!object.contains("children")) continue;
      for (auto& child : object["children"]) {
        if (child["name"] == "Level1") {
          // The whole entry is replaced, so nothing of the old level remains. It keeps the name
          // Level1 and starts inactive.
          child = {{"include", "levels/practice/" + name + ".json"}, {"name", "Level1"}, {"active", false}};
          if (!route.is_null()) child["components"] = {{{"type", "LevelRoute"}, {"waypoints", route}}};
        }
        if (child["name"] == "Spawn1") {
          // The spawn follows the file's own waypoints even when `route` is given, so a
          // replacement route should begin near the same place.
          const auto& a = waypoints[0];
          const auto& b = waypoints[1];
          // The angle is measured from +z towards +x: a second waypoint straight along +z gives 0,
          // one straight along +x gives 90 degrees after the conversion below.
          const double yaw =
              std::atan2(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
          child["position"] = {a[0], a[1].get<double>() + 1, a[2]};
          child["rotation"] = {0, yaw * 57.29577951308232, 0};
        }
      }
    }
  }
};

TEST_F(AutopilotTest, DrivesBothPracticeLevelsThroughTheirRingsToTheFinish) {
  for (const char* name : {"PracticeMeadow", "PracticeQuarry"}) {
    SCOPED_TRACE(name);
    engine::ScopedPlayerStore store;
    store.Store().SetInt(PrefsKeys::Level, 1);
    store.Store().SetInt(PrefsKeys::Coins, 1000);
    // The old engine goes before the new one is built; assignment alone would have both alive for
    // a moment.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    LoadEditedGame([&](nlohmann::json& document) { PracticeInSlotOne(document, name); });
    Autopilot* driver = DriveFor(120);
    ASSERT_TRUE(driver->outcome());
    EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::Complete) << driver->report();
    // Every ring was passed on the way; only the gate past the finish is left.
    EXPECT_EQ(Controller()->cp_count, 2);
    // The finish adds 350 to the 1000 coins set above. The store is new for each level, so the
    // second run expects the same sum.
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::Coins), 1350);
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::RoboLevelCompleted), 2);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    // The engine is a member and would outlive this pass's store, so it is taken down first.
    engine_.reset();
  }
}

TEST_F(AutopilotTest, ALimitTooShortEndsInOneGameOver) {
  // The pair is minutes and seconds, hence the end expected at 4 seconds.
  LoadEditedGame([](nlohmann::json& document) { ControllerData(document)["timerText"][0] = {0, 4}; });
  Autopilot* driver = DriveFor(60);
  ASSERT_TRUE(driver->outcome());
  EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::GameOver);
  EXPECT_NEAR(engine_->time().gameTime, 4, 0.1);
  // Plays on past the end, so that a second game over would show in the count below.
  engine_->RunFrames(120);
  EXPECT_TRUE(Shown("GameOverPanel"));
  EXPECT_EQ(Reason(), "Out of time");
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_EQ(adCalls_.Count("ShowRewardConditional"), 1u);  // GameOverFunc ran once
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Coins));
}

TEST_F(AutopilotTest, DrivingIntoThePitEndsInGameOver) {
  // The meadow's route turned off the road, down into the pit beside it.
  LoadEditedGame([](nlohmann::json& document) {
    // The last waypoint drops from height 9 to 0, which leads the car off the road.
    PracticeInSlotOne(document, "PracticeMeadow", {{25, 9, 18}, {25, 9, 34}, {62, 0, 66}});
  });
  Autopilot* driver = DriveFor(60);
  ASSERT_TRUE(driver->outcome());
  EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::GameOver) << driver->report();
  EXPECT_LT(engine_->time().gameTime, 20);  // the fall, not the countdown
  EXPECT_TRUE(Shown("GameOverPanel"));
  EXPECT_EQ(Reason(), "Off the route");
  EXPECT_EQ(adCalls_.Count("ShowRewardConditional"), 1u);
}
