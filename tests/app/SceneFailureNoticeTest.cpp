// A level whose media cannot be read, in the window's flow: the player is told and taken back to
// the menu, also when the file is read only as its object becomes active.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app/RegisterTypes.h"
#include "app/SceneFailureNotice.h"
#include "build_settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneFailure.h"
#include "platform/os/Os.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class SceneFailureNoticeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    // The scenes of their own; the files they name are the game's (a JSON file where a
    // heightmap PNG should be is a file that is there but cannot be read as one).
    engine::SceneManager::SetScenesFolder(scenes_.Path());
    Write("Menu", R"({"objects": [{"name": "Title"}]})");
    Write("Level", R"({"objects": [{"name": "Level", "children": [
        {"name": "Ground", "active": false, "components": [{"type": "Terrain", "heightmap": "ads/simulated.json"}]}]}]})");
    notice_.AttachTo(engine_);
  }
  void TearDown() override {
    engine::SceneManager::SetAssetsFolder(build_settings::kAssetsDir);
    engine::Os::ClearQuitRequest();
  }
  void Write(const std::string& name, const std::string& json) {
    std::ofstream(scenes_ / (name + ".json")) << json;
  }
  std::string Active() const { return engine_.ActiveScene() ? engine_.ActiveScene()->name() : ""; }
  // Steps frames until `done` holds (a background load's files are read on a worker thread, so
  // the bound is a generous time-out, not a number of frames).
  template <class F>
  bool StepUntil(F done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) engine_.Step();
    return done();
  }

  TempFolder scenes_;
  engine::Engine engine_;
  SceneFailureNotice notice_;
};

TEST_F(SceneFailureNoticeTest, AHeightmapReadOnActivationTakesThePlayerBackToTheMenuWithTheReason) {
  ASSERT_EQ(engine::SceneManager::LoadSceneNow("Menu").error(), "");
  engine::SceneManager::LoadScene("Level");
  ASSERT_TRUE(StepUntil([&] { return Active() == "Level"; }));
  engine_.RunFrames(3);
  EXPECT_EQ(Active(), "Level");  // nothing read yet: the ground is asleep
  EXPECT_TRUE(notice_.shown().empty());

  engine::LogCapture log;
  engine::GameObject::Find("Level")->FindChild("Ground")->SetActive(true);
  ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; }));
  EXPECT_NE(notice_.shown().find("ads/simulated.json"), std::string::npos) << notice_.shown();
  EXPECT_NE(notice_.shown().find("not a decodable PNG"), std::string::npos) << notice_.shown();
  EXPECT_TRUE(log.Contains("Terrain on Level/Ground: heightmap"));
  EXPECT_FALSE(notice_.failed());
  EXPECT_FALSE(engine::Os::QuitRequested());
  // The notice goes after a while; the menu plays on.
  EXPECT_TRUE(StepUntil([&] { return notice_.shown().empty(); }));
  EXPECT_EQ(Active(), "Menu");
}

TEST_F(SceneFailureNoticeTest, ALevelThatDoesNotLoadIsTheSameFromALevelOrTheMenuAndAFailingMenuStopsTheGame) {
  Write("Broken", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  ASSERT_EQ(engine::SceneManager::LoadSceneNow("Menu").error(), "");
  ASSERT_EQ(engine::SceneManager::LoadSceneNow("Level").error(), "");
  const auto load = engine::SceneManager::LoadSceneAsync("Broken");
  ASSERT_TRUE(StepUntil([&] { return Active() == "Menu"; })) << Active() << " " << load->isDone() << " " << load->error();
  EXPECT_NE(notice_.shown().find("unknown component type \"Nope\""), std::string::npos) << notice_.shown();

  // A level that fails to load while the menu is still up (the menu starts each level's load in
  // the background) is told the same way; the menu plays on.
  engine_.RunFrames(3);
  const auto fromMenu = engine::SceneManager::LoadSceneAsync("Broken");
  ASSERT_TRUE(StepUntil([&] { return fromMenu->isDone(); }));
  engine_.RunFrames(3);
  EXPECT_NE(notice_.shown().find("unknown component type \"Nope\""), std::string::npos) << notice_.shown();
  EXPECT_EQ(Active(), "Menu");
  EXPECT_FALSE(notice_.failed());
  EXPECT_FALSE(engine::Os::QuitRequested());

  // On the menu there is nothing to go back to.
  engine::ReportSceneFailure("font fonts/DejaVuSans.ttf: cannot be opened");
  engine_.Step();
  EXPECT_TRUE(notice_.failed());
  EXPECT_TRUE(engine::Os::QuitRequested());
}

}  // namespace
