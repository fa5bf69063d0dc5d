/*
 * Steps a small loading panel through frames on a fixed 60 Hz clock and checks its bar, its label
 * and what happens once the bar passes 90 percent. MakePanel writes a one-panel scene and loads
 * it; the tests then run frames and read the fill and the percent text back. Past 90 percent the
 * panel either hides itself or loads a named scene, depending on LoadGameScene. Tests that set the
 * fill by hand run a frame first, because start-up resets the bar.
 */
#include <string>

#include "menu/Loadiing.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "tests/menu/MenuFixture.h"

namespace {

// A loading panel alone in a scene, with its bar and label.
class LoadiingTest : public MenuFixture {
 protected:
  Loadiing* MakePanel(float speed, bool loadGameScene, const std::string& scene = "Game") {
    nlohmann::json panel = {
        {"name", "Panel"},
        {"components",
         {{{"type", "Loadiing"},
           {"loading", "Panel/Bar"},
           {"loadTxt", "Panel/Percent"},
           {"speed", speed},
           {"loadScene", scene},
           {"LoadGameScene", loadGameScene}}}},
        {"children",
         {{{"name", "Bar"}, {"components", {{{"type", "Image"}, {"imageType", "Filled"}}}}},
          {{"name", "Percent"}, {"components", {{{"type", "Text"}}}}}}}};
    WriteScene("Cover", {{"objects", {panel}}});
    const auto loaded = engine::SceneManager::LoadSceneNow("Cover");
    EXPECT_TRUE(loaded) << loaded.error();
    return Get<Loadiing>("Panel");
  }
  float Fill() const { return Get<engine::Image>("Panel/Bar")->fillAmount; }
  std::string Label() const { return Get<engine::Text>("Panel/Percent")->text; }
  // The scene "Nowhere" is never written, so a load that starts leaves this line in the log, and
  // counting the line counts load starts. The count runs on through the whole test.
  size_t FailedLoads() const { return log_.Count("Scene couldn't be loaded: no scene named \"Nowhere\""); }
};

TEST_F(LoadiingTest, PercentIsTheSinglePrecisionProductRoundedHalfToEven) {
  struct Case {
    float fill;
    const char* label;
  };
  // 0.125 gives exactly 12.5, which goes to the even 12. 0.145f lies just under 0.145, but its
  // product with 100 rounds to 14.5 in single precision and so goes to 14.
  for (const Case& c : {Case{0, "0%"}, Case{0.125f, "12%"}, Case{0.145f, "14%"}, Case{0.135f, "14%"},
                        Case{0.47f, "47%"}, Case{0.994f, "99%"}, Case{0.996f, "100%"}, Case{1, "100%"}})
    EXPECT_EQ(Loadiing::PercentText(c.fill), c.label) << c.fill;
}

TEST_F(LoadiingTest, TheLabelFollowsTheBarEveryFrame) {
  MakePanel(0, false);
  Frames(1);
  Get<engine::Image>("Panel/Bar")->fillAmount = 0.125f;
  Frames(1);
  EXPECT_EQ(Label(), "12%");
  Get<engine::Image>("Panel/Bar")->fillAmount = 0.145f;
  Frames(1);
  EXPECT_EQ(Label(), "14%");
}

TEST_F(LoadiingTest, AtSpeedZeroTheBarStaysEmptyAndNothingHappens) {
  for (bool loadGameScene : {false, true}) {
    SCOPED_TRACE(loadGameScene);
    MakePanel(0, loadGameScene, "Nowhere");
    Frames(120);
    EXPECT_EQ(Fill(), 0);
    EXPECT_EQ(Label(), "0%");
    EXPECT_TRUE(Active("Panel"));
    EXPECT_EQ(FailedLoads(), 0u);
  }
}

TEST_F(LoadiingTest, TheBarClosesTheSameShareOfTheGapEachFrameOnScaledTime) {
  MakePanel(1.5f, false);
  Frames(1);  // start-up resets, then the first step
  // The share is 0.025 a frame: the fill is 0.025 after one frame and 0.025 + 0.975 * 0.025 =
  // 0.049375 after two.
  const float t = 1.5f / 60;
  EXPECT_FLOAT_EQ(Fill(), t);
  Frames(1);
  EXPECT_FLOAT_EQ(Fill(), t + (1 - t) * t);
  engine::Time::SetTimeScale(0);
  const float before = Fill();
  Frames(5);
  EXPECT_EQ(Fill(), before);
  engine::Time::SetTimeScale(1);
}

TEST_F(LoadiingTest, ASpeedThatFillsInOneFrameIsFullAtOnce) {
  MakePanel(60, false);
  Frames(1);
  EXPECT_EQ(Fill(), 1);
  EXPECT_EQ(Label(), "100%");
  EXPECT_FALSE(Active("Panel"));  // cover mode hides itself on that very frame

  // 600 / 60 is a share of 10, so the fill must be held at 1 for the label to read 100%.
  MakePanel(600, true, "Nowhere");
  Frames(1);
  EXPECT_EQ(Label(), "100%");
  EXPECT_EQ(FailedLoads(), 1u);  // the load starts on that very frame
}

TEST_F(LoadiingTest, CoverModeHidesThePanelOnlyAfterNinetyPercent) {
  MakePanel(0, false);
  Frames(1);
  Get<engine::Image>("Panel/Bar")->fillAmount = 0.9f;
  Frames(3);
  EXPECT_TRUE(Active("Panel"));  // exactly 0.9 starts nothing
  // One frame at speed 2 lifts the fill to 0.9 + 0.1 * 2 / 60, about 0.9033, just past the limit.
  Get<Loadiing>("Panel")->speed = 2;
  Frames(1);
  EXPECT_FALSE(Active("Panel"));
  // Shown again without a reset, the bar goes on from where it stopped.
  const float stopped = Fill();
  Get<Loadiing>("Panel")->speed = 0;
  Object("Panel")->SetActive(true);
  Frames(1);
  EXPECT_EQ(Fill(), stopped);
}

TEST_F(LoadiingTest, SceneLoadingStartsOnceAndAgainAfterAReset) {
  MakePanel(0, true, "Nowhere");
  Frames(1);
  Get<engine::Image>("Panel/Bar")->fillAmount = 0.9f;
  Frames(3);
  EXPECT_EQ(FailedLoads(), 0u);  // exactly 0.9 starts nothing
  Get<Loadiing>("Panel")->speed = 3;
  Frames(120);
  EXPECT_EQ(FailedLoads(), 1u);  // once, although the bar stays above 0.9
  // A scene that does not exist leaves the panel up with its bar near full.
  EXPECT_TRUE(Active("Panel"));
  EXPECT_GT(Fill(), 0.99f);

  Get<Loadiing>("Panel")->ResetLoading();
  Frames(1);
  // One step from empty at speed 3 fills 3 / 60, which is 5%.
  EXPECT_EQ(Label(), "5%");
  Frames(120);
  EXPECT_EQ(FailedLoads(), 2u);
}

TEST_F(LoadiingTest, TheNamedSceneReplacesTheCurrentOneWhileTheBarMoves) {
  MakePanel(3, true);
  ASSERT_TRUE(StepUntil([&] { return Object("GameRoot") != nullptr; }));
  EXPECT_FALSE(Object("Panel"));
  // A frame at speed 3 leaves 0.95 of the gap: 0.95^44 is about 0.105 and 0.95^45 about 0.099, so
  // frame 45 is the first above 90%.
  EXPECT_GE(engine::Time::frameCount(), 45u);  // the bar passes 90% after about ln(10) / 3 s
}

}  // namespace
