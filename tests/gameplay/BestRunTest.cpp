#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/BestRunRecorder.h"
#include "gameplay/CheckpointSplit.h"
#include "gameplay/LevelCompleteStars.h"
#include "menu/LevelStars.h"
#include "menu/PrefsKeys.h"
#include "menu/RunTimeText.h"
#include "platform/core/GameObject.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Graphics.h"

// Level 1 driven twice by the autopilot: the first run becomes the best, the second drives
// beside its ghost.
class BestRunTest : public GameSceneTest {
 protected:
  struct Split {
    float seconds;  // what the HUD's split says
    std::string text;
    engine::Color color;
    std::size_t passed;  // the checkpoints passed when it showed
  };
  struct Run {
    Autopilot* driver = nullptr;
    std::vector<engine::Vector3> vehicle;  // the vehicle after each frame
    std::vector<engine::Vector3> ghost;    // the ghost after each frame, while there is one
    std::vector<Split> splits;             // each split as it first showed
    std::vector<float> checkpoints;        // the run's checkpoint times
    int framesShown = 0;                   // frames with a split on the HUD
  };

  Run Drive() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    engine::SetUpEngine(*engine_);
    LoadGame();
    Run run;
    run.driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    while (!run.driver->outcome() && engine_->time().gameTime < 120) {
      engine_->Step();
      run.vehicle.push_back(Controller()->selectedVehicle->transform().position());
      if (engine::GameObject* ghost = Recorder()->ghost(); ghost && ghost->activeSelf())
        run.ghost.push_back(ghost->transform().position());
      WatchTheSplit(run);
    }
    run.checkpoints = Recorder()->checkpointTimes();
    engine_->RunFrames(3);
    return run;
  }
  void WatchTheSplit(Run& run) const {
    CheckpointSplit* split = Object("Canvas/GamePlayPanel/Split")->GetComponent<CheckpointSplit>();
    engine::Text* label = split->label.Get();
    EXPECT_EQ(label->gameObject().activeSelf(), split->shown().has_value());
    if (!split->shown()) return;
    ++run.framesShown;
    if (!run.splits.empty() && run.splits.back().seconds == *split->shown() &&
        run.splits.back().passed == Recorder()->checkpointTimes().size())
      return;
    run.splits.push_back({*split->shown(), label->text, label->color, Recorder()->checkpointTimes().size()});
  }
  BestRunRecorder* Recorder() const { return Controller()->gameObject().GetComponent<BestRunRecorder>(); }
  std::string TimeLine() const {
    return Object("Canvas/LevelCompletePanel/Card/TimeTaken")->GetComponent<engine::Text>()->text;
  }
  std::string BestLine() const {
    return Object("Canvas/LevelCompletePanel/Card/BestTime")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(BestRunTest, TheFirstRunIsTheBestAndTheSecondDrivesBesideItsGhost) {
  const Run first = Drive();
  ASSERT_EQ(*first.driver->outcome(), Autopilot::Outcome::Complete) << first.driver->report();
  EXPECT_TRUE(Recorder()->newBest());
  EXPECT_TRUE(first.ghost.empty());
  const engine::BestRun* best = engine::PlayerBestRuns().Find(1, 1);
  ASSERT_NE(best, nullptr);
  const float firstTime = best->time;
  EXPECT_EQ(TimeLine(), "Time: " + RunTimeText(firstTime));
  EXPECT_EQ(BestLine(), "Best: " + RunTimeText(firstTime) + "   New best!");
  EXPECT_NEAR(best->path.Duration(), firstTime, BestRunRecorder::kSampleInterval);
  // The card's stars are the level's best in any vehicle against the level's par times: a faster
  // run of another vehicle counts too.
  const auto* stars = Object("Canvas")->GetComponent<LevelCompleteStars>();
  ASSERT_TRUE(stars && stars->parTimes.size() == 25u);
  const engine::Vector2 par = stars->parTimes[0];
  EXPECT_GT(par.x, 0);
  EXPECT_GE(par.y, par.x);
  EXPECT_TRUE(Object("Canvas/LevelCompletePanel/Card/Stars")->activeSelf());
  EXPECT_EQ(stars->shown(), StarCount(firstTime, par.x, par.y));
  engine::PlayerBestRuns().Offer(1, 2, {par.y + 0.5f, {}, {}});
  engine_->RunFrames(1);
  EXPECT_EQ(stars->shown(), StarCount(firstTime, par.x, par.y)) << "a slower run elsewhere changes nothing";
  engine::PlayerBestRuns().Offer(1, 3, {par.x - 1, {}, {}});
  engine_->RunFrames(1);
  EXPECT_EQ(stars->shown(), 3);

  const Run second = Drive();
  ASSERT_EQ(*second.driver->outcome(), Autopilot::Outcome::Complete) << second.driver->report();
  // The same drive again is not faster: the best stays, and the panel says so.
  EXPECT_FALSE(Recorder()->newBest());
  EXPECT_FLOAT_EQ(engine::PlayerBestRuns().Find(1, 1)->time, firstTime);
  EXPECT_EQ(BestLine(), "Best: " + RunTimeText(firstTime));

  // The ghost goes where the first run's vehicle went: a component's frame sees the vehicle as the
  // frame before left it, so ghost frame k matches vehicle frame k - 1 on a sample (every 15th
  // frame), and between samples lies on the straight line between the vehicle's poses at them
  // (the vehicle itself may stop dead between two, at the finish).
  ASSERT_GT(second.ghost.size(), 600u);
  constexpr std::size_t kFramesPerSample = 15;
  for (std::size_t k = 1; k < second.ghost.size() && k < first.vehicle.size(); ++k) {
    const std::size_t from = k - k % kFramesPerSample, to = from + kFramesPerSample;
    engine::Vector3 expected = first.vehicle[k - 1];
    float tolerance = 0.05f;
    if (k % kFramesPerSample != 0) {
      if (from > 0 && to <= first.vehicle.size()) {
        const float t = static_cast<float>(k - from) / kFramesPerSample;
        expected = first.vehicle[from - 1] + (first.vehicle[to - 1] - first.vehicle[from - 1]) * t;
      } else {
        tolerance = 0.5f;  // before the first frame's sample, and past the last one
      }
    }
    ASSERT_TRUE(engine::ApproximatelyEqual(second.ghost[k], expected, tolerance))
        << "frame " << k << ": ghost " << second.ghost[k].x << "," << second.ghost[k].y << "," << second.ghost[k].z
        << " expected " << expected.x << "," << expected.y << "," << expected.z;
  }
}

// The best run is the first one's path with checkpoint times set 1.4 s before and 0.8 s after the
// times the same drive passes them at: the second run is behind at the first and ahead at the second.
TEST_F(BestRunTest, TheSplitsOfASecondRunReadAgainstTheBestAtEachCheckpoint) {
  const Run first = Drive();
  ASSERT_EQ(*first.driver->outcome(), Autopilot::Outcome::Complete) << first.driver->report();
  EXPECT_TRUE(first.splits.empty()) << "no best run, no split";
  ASSERT_EQ(first.checkpoints.size(), 2u) << "level 1 has two checkpoints before its finish gate";
  EXPECT_GT(first.checkpoints[0], 1.0f);
  EXPECT_LT(first.checkpoints[0], first.checkpoints[1]);
  const engine::BestRun* stored = engine::PlayerBestRuns().Find(1, 1);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->checkpoints, first.checkpoints) << "the new best keeps its checkpoint times";
  EXPECT_LT(first.checkpoints[1], stored->time);

  engine::BestRun best = *stored;
  best.time -= 1.0f;
  best.checkpoints = {first.checkpoints[0] - 1.4f, first.checkpoints[1] + 0.8f};
  ASSERT_TRUE(engine::PlayerBestRuns().Offer(1, 1, best));

  const Run second = Drive();
  ASSERT_EQ(*second.driver->outcome(), Autopilot::Outcome::Complete) << second.driver->report();
  ASSERT_EQ(second.checkpoints.size(), 2u);
  ASSERT_EQ(second.splits.size(), 2u);
  const bool behind[] = {true, false};
  for (std::size_t i = 0; i < 2; ++i) {
    const Split& split = second.splits[i];
    EXPECT_EQ(split.passed, i + 1);
    EXPECT_FLOAT_EQ(split.seconds, second.checkpoints[i] - best.checkpoints[i]) << i;
    EXPECT_NEAR(split.seconds, behind[i] ? 1.4f : -0.8f, 0.2f) << i;
    EXPECT_EQ(split.text, CheckpointSplit::LookOf(split.seconds).text);
    EXPECT_EQ(split.text[0], behind[i] ? '+' : '-') << split.text;
    EXPECT_EQ(split.color.r > split.color.g, behind[i]) << split.text;
  }
  // Each shows for its time and then goes: about three seconds each at 60 frames a second.
  const float shownFor = CheckpointSplit::kShowSeconds + CheckpointSplit::kFadeSeconds;
  EXPECT_NEAR(second.framesShown, 2 * 60 * shownFor, 4);
}

TEST_F(BestRunTest, ABestRunWithoutCheckpointTimesShowsNoSplit) {
  engine::BestRun best{30.0f, {}, {}};
  best.path.samples.push_back({{0, 0, 0}, {}});
  engine::PlayerBestRuns().Offer(1, 1, best);
  LoadGame();
  engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  Run run;
  while (Controller()->cp_count < 1 && engine_->time().gameTime < 60) {
    engine_->Step();
    WatchTheSplit(run);
  }
  ASSERT_EQ(Controller()->cp_count, 1);
  for (int frame = 0; frame < 30; ++frame) {
    engine_->Step();
    WatchTheSplit(run);
  }
  EXPECT_EQ(Recorder()->checkpointTimes().size(), 1u);
  EXPECT_TRUE(run.splits.empty());
}

TEST(CheckpointSplitTest, SplitsReadInTenthsWithTheirSign) {
  struct Case {
    float split;
    const char* text;
    char colour;  // g ahead, a behind, w even
  };
  const Case cases[] = {{-1.44f, "-1.4 s", 'g'}, {0.8f, "+0.8 s", 'a'},    {0.04f, "0.0 s", 'w'},
                        {-0.04f, "0.0 s", 'w'},  {12.36f, "+12.4 s", 'a'}, {-65.0f, "-65.0 s", 'g'}};
  for (const Case& c : cases) {
    const CheckpointSplit::Look look = CheckpointSplit::LookOf(c.split);
    EXPECT_EQ(look.text, c.text) << c.split;
    const engine::Color colour = look.color;
    const char kind = colour.r == colour.g ? 'w' : (colour.g > colour.r ? 'g' : 'a');
    EXPECT_EQ(kind, c.colour) << c.split;
  }
}

// A level-complete panel without a line of its own for the best time has it on the time line.
TEST_F(BestRunTest, APanelWithoutABestLineHasTheBestOnItsTimeLine) {
  LoadEditedGame([](nlohmann::json& document) {
    for (auto& root : document["objects"])
      if (root["name"] == "Canvas")
        for (auto& panel : root["children"])
          if (panel["name"] == "LevelCompletePanel") {
            auto& lines = panel["children"][0]["children"];
            for (auto line = lines.begin(); line != lines.end(); ++line)
              if ((*line)["name"] == "BestTime") {
                lines.erase(line);
                break;
              }
          }
  });
  ASSERT_EQ(Object("Canvas/LevelCompletePanel/Card/BestTime"), nullptr);
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  while (!driver->outcome() && engine_->time().gameTime < 120) engine_->Step();
  engine_->RunFrames(3);
  ASSERT_EQ(*driver->outcome(), Autopilot::Outcome::Complete) << driver->report();
  const std::string time = RunTimeText(engine::PlayerBestRuns().Find(1, 1)->time);
  EXPECT_EQ(TimeLine(), "Time: " + time + "   Best: " + time + "   New best!");
}

TEST_F(BestRunTest, TheGhostSettingTurnsItOff) {
  store_.Store().SetInt("Ghost", 0);
  engine::BestRun best{30.0f, {}, {}};
  best.path.samples.push_back({{0, 0, 0}, {}});
  engine::PlayerBestRuns().Offer(1, 1, best);
  LoadGame();
  engine_->RunFrames(5);
  EXPECT_EQ(Recorder()->ghost(), nullptr);
}

TEST(BestRunFormatTest, TimesReadAsMinutesSecondsAndTenths) {
  EXPECT_EQ(RunTimeText(0), "00:00.0");
  EXPECT_EQ(RunTimeText(50.34f), "00:50.3");
  EXPECT_EQ(RunTimeText(59.96f), "01:00.0");
  EXPECT_EQ(RunTimeText(125.5f), "02:05.5");
}

// A pause stops the run's clock as it stops the HUD's countdown: twenty seconds on the pause
// card add nothing to the time the card and the best run show.
TEST_F(BestRunTest, TimeOnThePauseCardIsNotPartOfTheRun) {
  LoadGame();
  auto* driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  const double start = engine_->time().gameTime;
  engine_->RunFor(10);
  ASSERT_FALSE(driver->outcome());
  Controller()->Pause();
  engine_->RunFor(20);
  Controller()->Resume();
  while (!driver->outcome() && engine_->time().gameTime < 200) engine_->Step();
  ASSERT_EQ(*driver->outcome(), Autopilot::Outcome::Complete) << driver->report();
  const engine::BestRun* best = engine::PlayerBestRuns().Find(1, 1);
  ASSERT_NE(best, nullptr);
  EXPECT_NEAR(best->time, engine_->time().gameTime - start - 20, 0.1);
}
