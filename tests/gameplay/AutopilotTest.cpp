#include <string>

#include "GameSceneFixture.h"
#include "gameplay/Autopilot.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"

// The autopilot driving the real level scene in-process, to either end.
class AutopilotTest : public GameSceneTest {
 protected:
  // Runs until the autopilot sees an end, at most `seconds` of game time.
  Autopilot* DriveFor(double seconds) {
    auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    while (!driver->outcome() && engine_->time().gameTime < seconds) engine_->Step();
    return driver;
  }
  bool Shown(const std::string& panel) const { return Object("Canvas/" + panel)->activeSelf(); }
};

TEST_F(AutopilotTest, DrivesEveryPracticeLevelThroughItsRingsToTheFinish) {
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    engine::ScopedPlayerStore store;
    store.Store().SetInt(PrefsKeys::Level, level);
    store.Store().SetInt(PrefsKeys::Coins, 1000);
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    LoadGame();
    Autopilot* driver = DriveFor(120);
    ASSERT_TRUE(driver->outcome());
    EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::Complete) << driver->report();
    // Every ring of the chain but the gate past the finish was passed on the way.
    EXPECT_EQ(Controller()->cp_count, 2);
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::Coins), 1350);
    EXPECT_EQ(store.Store().GetInt(PrefsKeys::RoboLevelCompleted), level + 1);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    engine_.reset();
  }
}

TEST_F(AutopilotTest, ALimitTooShortEndsInOneGameOver) {
  LoadEditedGame([](nlohmann::json& document) { ControllerData(document)["timerText"][0] = {0, 4}; });
  Autopilot* driver = DriveFor(60);
  ASSERT_TRUE(driver->outcome());
  EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::GameOver);
  EXPECT_NEAR(engine_->time().gameTime, 4, 0.1);
  engine_->RunFrames(120);
  EXPECT_TRUE(Shown("GameOverPanel"));
  EXPECT_FALSE(Shown("LevelCompletePanel"));
  EXPECT_EQ(adCalls_.Count("ShowRewardConditional"), 1u);  // GameOverFunc ran once
  EXPECT_FALSE(store_.Store().HasKey(PrefsKeys::Coins));
}

TEST_F(AutopilotTest, DrivingIntoThePitEndsInGameOver) {
  // The route of level 1 turned off the road, down into the pit beside it.
  LoadEditedGame([](nlohmann::json& document) {
    for (auto& slot : document["objects"][1]["children"])
      if (slot["name"] == "Level1")
        slot["components"] = {{{"type", "LevelRoute"}, {"waypoints", {{25, 9, 18}, {25, 9, 34}, {62, 0, 66}}}}};
  });
  Autopilot* driver = DriveFor(60);
  ASSERT_TRUE(driver->outcome());
  EXPECT_EQ(*driver->outcome(), Autopilot::Outcome::GameOver) << driver->report();
  EXPECT_LT(engine_->time().gameTime, 20);  // the fall, not the countdown
  EXPECT_TRUE(Shown("GameOverPanel"));
  EXPECT_EQ(adCalls_.Count("ShowRewardConditional"), 1u);
}
