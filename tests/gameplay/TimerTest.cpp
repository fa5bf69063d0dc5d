/*
 * Steps the level's countdown frame by frame and checks its rollover, its rounded text and the
 * game over that follows. A limit is set after the level loads and before its first step. Running
 * out takes two frames: one sets `timeOver`, the next raises the game over, which is counted
 * through the recorded ad call.
 */
#include <string>

#include "GameSceneFixture.h"
#include "gameplay/TwoDigits.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"

TEST(TwoDigitsTest, RoundsHalvesAwayFromZeroWithTwoDigitsAndASign) {
  // A half such as 2.5 gives 03, not the even 02. A value that rounds to zero loses its sign, and
  // 125 keeps all its digits.
  const std::pair<float, const char*> cases[] = {
      {0, "00"},    {7, "07"},     {59, "59"},  {59.4f, "59"},  {59.5f, "60"}, {2.5f, "03"},   {0.3f, "00"},
      {0.5f, "01"}, {-0.4f, "00"}, {-1, "-01"}, {-2.5f, "-03"}, {125, "125"},  {-125, "-125"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TwoDigits(value), text) << value;
}

class TimerTest : public GameSceneTest {
 protected:
  // Loads the level, then gives the countdown its limit before its first frame.
  void StartWithLimit(float minutes, float seconds) {
    LoadGame();
    CountDown()->minutes = minutes;
    CountDown()->seconds = seconds;
  }
  std::string Shown() const { return CountDown()->GetComponent<engine::Text>()->text; }
  size_t GameOvers() const { return adCalls_.Count("ShowRewardConditional"); }
  bool GameOverPanelShown() const { return Object("Canvas/GameOverPanel")->activeSelf(); }
};

TEST_F(TimerTest, ThreeMinutesRollOverAtOnceAndRunOutAfterAbout177Seconds) {
  StartWithLimit(3, 0);
  engine_->Step();
  EXPECT_EQ(CountDown()->minutes, 2);
  EXPECT_EQ(CountDown()->seconds, 59);
  EXPECT_EQ(Shown(), "02:59");
  while (!CountDown()->timeOver && engine_->time().gameTime < 200) engine_->Step();
  // Each rollover sets the seconds to 59, not 60, so three minutes last 3 * 59 = 177 s.
  EXPECT_NEAR(engine_->time().gameTime, 177, 0.1);
  EXPECT_EQ(GameOvers(), 0u);
  engine_->Step();
  EXPECT_EQ(GameOvers(), 1u);
}

TEST_F(TimerTest, TenSecondsEndInOneGameOverTheFrameAfterTimeRunsOut) {
  StartWithLimit(0, 10);
  while (!CountDown()->timeOver && engine_->time().gameTime < 20) engine_->Step();
  EXPECT_NEAR(engine_->time().gameTime, 10, 1.5 / 60);
  // Running out is a rollover below zero minutes, so -01:59 is shown for one frame before the next
  // puts 00:00 in its place.
  EXPECT_EQ(CountDown()->minutes, -1);
  EXPECT_EQ(Shown(), "-01:59");
  EXPECT_FALSE(GameOverPanelShown());

  engine_->Step();
  EXPECT_EQ(Shown(), "00:00");
  EXPECT_EQ(GameOvers(), 1u);
  EXPECT_TRUE(GameOverPanelShown());
  // The panel hides the HUD and so stops the timer; shown again, it still calls only once.
  Object("Canvas/GamePlayPanel")->SetActive(true);
  engine_->RunFrames(120);
  EXPECT_EQ(GameOvers(), 1u);
  EXPECT_EQ(Shown(), "00:00");
}

TEST_F(TimerTest, NoTimeAtAllEndsOnTheSecondFrame) {
  StartWithLimit(0, 0);
  engine_->Step();
  EXPECT_TRUE(CountDown()->timeOver);
  EXPECT_EQ(GameOvers(), 0u);
  engine_->Step();
  EXPECT_EQ(GameOvers(), 1u);
}

TEST_F(TimerTest, ShowsWholeSecondsRounded) {
  // One frame leaves about 0.28 s, which rounds down to 00; in the second case 29.98 s rounds up
  // to 30.
  StartWithLimit(1, 0.3f);
  engine_->Step();
  EXPECT_EQ(Shown(), "01:00");
  StartWithLimit(2, 30);
  engine_->Step();
  EXPECT_EQ(Shown(), "02:30");
}

TEST_F(TimerTest, TheLevelLimitRunsDownInGameTime) {
  // Level 7 reads entry 6 of the limits, as the list counts from zero. After 600 frames, or 10 s,
  // 2:30 has become 2:20.
  StoreChoice(1, 7);
  LoadEditedGame([](nlohmann::json& document) { ControllerData(document)["timerText"][6] = {2, 30}; });
  engine_->RunFrames(60 * 10);
  EXPECT_EQ(CountDown()->minutes, 2);
  EXPECT_NEAR(CountDown()->seconds, 20, 0.05);
  EXPECT_EQ(Shown(), "02:20");
}
