/*
 * Clicks from the title through the garage to level 1 in the real program's window, then checks
 * what the program stored. The test prepares its own assets and a player store, computes the click
 * points in its own process with CentresOf, and only then spawns the game on those folders.
 * Progress during loading and the final result are both read from player.db.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "app/RegisterTypes.h"
#include "platform/store/KeyValueStore.h"
#include "tests/app/ControlCentres.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

TEST(MenuWindowTest, ClicksBuyAndSelectVehicleTwoAndStartLevelOneInTheRealWindow) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path assets = TempPath("menu-window-assets");
  fs::remove_all(assets);
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  // Written into the copied assets, so the source tree keeps its own file, and before the spawn,
  // so the game starts with it.
  std::ofstream(assets / "ads" / "simulated.json") << kAdsNeverFill;
  fs::path data = TempPath("menu-window-data");
  fs::remove_all(data);
  fs::create_directories(data);
  // Exactly the price of vehicle 2, so the purchase must leave 0 coins.
  engine::KeyValueStore::Open(data / "player.db")->SetInt("Coins", 600);

  RegisterAllTypes();
  const std::vector<std::string> controls = {"Canvas/MainMenu/Play", "Canvas/Garage/1/Next",
                                             "Canvas/Garage/2/Buy", "Canvas/Garage/2/Select",
                                             "Canvas/LevelMap/Level1"};
  // The clicks use these points unscaled, so they fit only a window of 1280 x 720. The order of
  // the paths is the order of the clicks.
  const std::vector<Point> at = CentresOf(assets, "Menu", controls, 1280, 720);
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
  // At most 240 waits of 250 ms, about 60 seconds, ending early once the key appears.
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
