#include <vector>

#include "GameSceneFixture.h"
#include "gameplay/Autopilot.h"
#include "gameplay/BestRunRecorder.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Graphics.h"

// Level 1 driven twice by the autopilot: the first run becomes the best, the second drives
// beside its ghost.
class BestRunTest : public GameSceneTest {
 protected:
  struct Run {
    Autopilot* driver = nullptr;
    std::vector<engine::Vector3> vehicle;  // the vehicle after each frame
    std::vector<engine::Vector3> ghost;    // the ghost after each frame, while there is one
  };

  Run Drive() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedStepClock>(1.0 / 60));
    LoadGame();
    Run run;
    run.driver = engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
    while (!run.driver->outcome() && engine_->time().gameTime < 120) {
      engine_->Step();
      run.vehicle.push_back(Controller()->selectedVehicle->transform().position());
      if (engine::GameObject* ghost = Recorder()->ghost(); ghost && ghost->activeSelf())
        run.ghost.push_back(ghost->transform().position());
    }
    engine_->RunFrames(3);
    return run;
  }
  BestRunRecorder* Recorder() const { return Controller()->gameObject().GetComponent<BestRunRecorder>(); }
  std::string TimeLine() const {
    return Object("Canvas/LevelCompletePanel/Card/TimeTaken")->GetComponent<engine::Text>()->text;
  }
};

TEST_F(BestRunTest, TheFirstRunIsTheBestAndTheSecondDrivesBesideItsGhost) {
  const Run first = Drive();
  ASSERT_EQ(*first.driver->outcome(), Autopilot::Outcome::Complete) << first.driver->report();
  EXPECT_TRUE(Recorder()->newBest());
  EXPECT_TRUE(first.ghost.empty());
  EXPECT_NE(TimeLine().find("New best!"), std::string::npos) << TimeLine();
  const engine::BestRun* best = engine::PlayerBestRuns().Find(1, 1);
  ASSERT_NE(best, nullptr);
  const float firstTime = best->time;
  EXPECT_NEAR(best->path.Duration(), firstTime, BestRunRecorder::kSampleInterval);

  const Run second = Drive();
  ASSERT_EQ(*second.driver->outcome(), Autopilot::Outcome::Complete) << second.driver->report();
  // The same drive again is not faster: the best stays, and the panel says so.
  EXPECT_FALSE(Recorder()->newBest());
  EXPECT_FLOAT_EQ(engine::PlayerBestRuns().Find(1, 1)->time, firstTime);
  EXPECT_EQ(TimeLine().find("New best!"), std::string::npos) << TimeLine();
  EXPECT_NE(TimeLine().find("Best: " + BestRunRecorder::FormatTime(firstTime)), std::string::npos)
      << TimeLine();

  // The ghost goes where the first run's vehicle went: a component's frame sees the vehicle as the
  // frame before left it, so ghost frame k matches vehicle frame k - 1.
  ASSERT_GT(second.ghost.size(), 600u);
  for (std::size_t k = 1; k < second.ghost.size() && k < first.vehicle.size(); ++k) {
    const float tolerance = k % 15 == 0 ? 0.05f : 0.5f;  // on a sample, and between samples
    ASSERT_TRUE(engine::ApproximatelyEqual(second.ghost[k], first.vehicle[k - 1], tolerance))
        << "frame " << k << ": ghost " << second.ghost[k].x << "," << second.ghost[k].z << " vehicle "
        << first.vehicle[k - 1].x << "," << first.vehicle[k - 1].z;
  }
}

TEST_F(BestRunTest, TheGhostSettingTurnsItOff) {
  store_.Store().SetInt("Ghost", 0);
  engine::BestRun best{30.0f, {}};
  best.path.samples.push_back({{0, 0, 0}, {}});
  engine::PlayerBestRuns().Offer(1, 1, best);
  LoadGame();
  engine_->RunFrames(5);
  EXPECT_EQ(Recorder()->ghost(), nullptr);
}

TEST(BestRunFormatTest, TimesReadAsMinutesSecondsAndTenths) {
  EXPECT_EQ(BestRunRecorder::FormatTime(0), "00:00.0");
  EXPECT_EQ(BestRunRecorder::FormatTime(50.34f), "00:50.3");
  EXPECT_EQ(BestRunRecorder::FormatTime(59.96f), "01:00.0");
  EXPECT_EQ(BestRunRecorder::FormatTime(125.5f), "02:05.5");
}
