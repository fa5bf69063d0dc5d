#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <thread>

#include "app/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

// No advert ever fills, so nothing full-screen stands between the clicks and the menu.
constexpr const char* kNeverFill = R"({
  "seed": 1,
  "initialization_seconds": 0.1,
  "reward_countdown_seconds": 5,
  "formats": {
    "banner": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2]},
    "interstitial": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "rewarded": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2]},
    "rewarded_interstitial": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "app_open": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0}
  }
})";

struct Point {
  int x = 0, y = 0;
};

// The centres of menu controls on a window of `width` x `height` pixels, from the scene's layout
// (shown or not: "Canvas/Garage/2/Buy").
std::vector<Point> CentresOf(const fs::path& assets, const std::vector<std::string>& paths, int width,
                             int height) {
  engine::Engine eng;
  engine::SceneManager::SetAssetsFolder(assets);
  engine::Canvas::SetScreenSize(width, height);
  std::vector<Point> out;
  if (engine::SceneManager::LoadSceneNow("Menu")) return out;
  for (const std::string& path : paths) {
    engine::GameObject* object = nullptr;
    for (engine::GameObject* root : eng.ActiveScene()->roots())
      if (path.starts_with(root->name + "/")) object = root->FindChild(path.substr(root->name.size() + 1));
    if (!object) return {};
    auto* layout = object->GetComponent<engine::RectLayout>();
    engine::Rect r = layout->WorldRect();
    const float pixelsPerUnit = static_cast<float>(height) / layout->canvas()->height();
    out.push_back({static_cast<int>(std::lround((r.x + r.width / 2) * pixelsPerUnit)),
                   static_cast<int>(std::lround(height - (r.y + r.height / 2) * pixelsPerUnit))});
  }
  return out;
}

TEST(MenuWindowTest, ClicksBuyAndSelectVehicleTwoAndStartLevelOneInTheRealWindow) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path assets = TempPath("menu-window-assets");
  fs::remove_all(assets);
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  std::ofstream(assets / "ads" / "simulated.json") << kNeverFill;
  fs::path data = TempPath("menu-window-data");
  fs::remove_all(data);
  fs::create_directories(data);
  engine::KeyValueStore::Open(data / "player.db")->SetInt("Coins", 600);

  RegisterAllTypes();
  const std::vector<std::string> controls = {"Canvas/MainMenu/Play", "Canvas/Garage/1/Next",
                                             "Canvas/Garage/2/Buy", "Canvas/Garage/2/Select",
                                             "Canvas/LevelMap/Level1"};
  const std::vector<Point> at = CentresOf(assets, controls, 1280, 720);
  ASSERT_EQ(at.size(), controls.size());

  XvfbDisplay display;
  fs::path log = TempPath("menu-window.log");
  Child game = Spawn({OFFROAD_BINARY, "--assets", assets.string(), "--data-dir", data.string()},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open: scene Menu", 20s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  std::this_thread::sleep_for(1s);
  for (size_t i = 0; i < controls.size(); ++i) {
    ASSERT_TRUE(display.Xdotool("search --name offroad mousemove --window %1 " + std::to_string(at[i].x) +
                                " " + std::to_string(at[i].y) + " click 1"))
        << controls[i];
    std::this_thread::sleep_for(700ms);  // the next screen shows, and its controls start
  }
  // The loading bar passes 90% and the level scene loads; its first start stores the control mode
  // (the store's file is committed every frame, and read here as another process would).
  bool levelStarted = false;
  for (int i = 0; i < 240 && !levelStarted; ++i) {
    std::this_thread::sleep_for(250ms);
    levelStarted = engine::KeyValueStore::Open(data / "player.db")->GetString("Controls") == "Arrows";
  }
  EXPECT_TRUE(levelStarted) << ReadFile(log);
  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  ASSERT_EQ(WaitExit(game, 20s), 0) << ReadFile(log);

  auto store = engine::KeyValueStore::Open(data / "player.db");
  EXPECT_EQ(store->GetInt("Coins"), 0);
  EXPECT_EQ(store->GetString("2"), "Unlocked");
  EXPECT_EQ(store->GetInt("vehicles"), 2);
  EXPECT_EQ(store->GetInt("Level"), 1);
  fs::remove(log);
  fs::remove_all(data);
  fs::remove_all(assets);
}

}  // namespace
