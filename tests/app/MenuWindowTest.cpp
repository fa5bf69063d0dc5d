#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/RegisterTypes.h"
#include "platform/image/PngDecoder.h"
#include "platform/store/KeyValueStore.h"
#include "tests/app/ControlCentres.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

// The whole screen of `display` as ImageMagick's import reads it, or nothing.
std::optional<engine::Texture> ScreenShot(const XvfbDisplay& display) {
  const auto file = CommandOutput("import -display " + display.name() + " -window root png:- 2>/dev/null");
  if (!file) return std::nullopt;
  const std::vector<std::uint8_t> bytes(file->begin(), file->end());
  engine::Result<engine::Texture> png = engine::DecodePng(bytes);
  if (!png) return std::nullopt;
  return std::move(*png);
}

// The mean difference of two shots' colour channels, 0..255.
double MeanDifference(const engine::Texture& a, const engine::Texture& b) {
  if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) return 255;
  long total = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (i % 4 != 3) total += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
  return double(total) / double(a.pixels.size() / 4 * 3);
}

// Waits until the screen differs from `before` (when given) and then holds still, two shots in a row
// alike: the next screen has drawn. Returns that screen, or nothing after a minute.
std::optional<engine::Texture> WaitForNewStillScreen(const XvfbDisplay& display,
                                                     const std::optional<engine::Texture>& before) {
  bool changed = !before;
  std::optional<engine::Texture> previous;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < end) {
    auto shot = ScreenShot(display);
    if (shot) {
      changed = changed || MeanDifference(*before, *shot) > 0.2;
      if (changed && previous && MeanDifference(*previous, *shot) < 0.05) return shot;
      previous = std::move(shot);
    }
    std::this_thread::sleep_for(200ms);
  }
  return std::nullopt;
}

TEST(MenuWindowTest, ClicksBuyAndSelectVehicleTwoAndStartLevelOneInTheRealWindow) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const TempFolder folder("menu-window");
  const fs::path assets = folder / "assets", data = folder / "data", log = folder / "menu-window.log";
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  std::ofstream(assets / "ads" / "simulated.json") << kAdsNeverFill;
  fs::create_directories(data);
  engine::KeyValueStore::Open(data / "player.db")->SetInt("Coins", 600);

  RegisterAllTypes();
  const std::vector<std::string> controls = {"Canvas/MainMenu/Play", "Canvas/Garage/1/Next",
                                             "Canvas/Garage/2/Buy", "Canvas/Garage/2/Select",
                                             "Canvas/LevelMap/Level1"};
  const std::vector<Point> at = CentresOf(assets, "Menu", controls, 1280, 720);
  ASSERT_EQ(at.size(), controls.size());

  XvfbDisplay display;
  Child game = Spawn({OFFROAD_BINARY, "--assets", assets.string(), "--data-dir", data.string()},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open: scene Menu", 60s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  // Each press waits for what it makes: the garage, the second vehicle, the purchase and the choice
  // in the store, then the level map; then the level.
  std::optional<engine::Texture> screen = WaitForNewStillScreen(display, std::nullopt);
  ASSERT_TRUE(screen) << ReadFile(log);
  auto store = [&] { return engine::KeyValueStore::Open(data / "player.db"); };
  const std::vector<std::function<bool()>> made = {
      [] { return true; }, [] { return true; }, [&] { return store()->GetString("2") == "Unlocked"; },
      [&] { return store()->GetInt("vehicles") == 2; }, [] { return true; }};
  for (size_t i = 0; i < controls.size(); ++i) {
    ASSERT_TRUE(display.Xdotool("search --name offroad mousemove --window %1 " + std::to_string(at[i].x) +
                                " " + std::to_string(at[i].y) + " click 1"))
        << controls[i];
    EXPECT_TRUE(PollUntil(made[i], kPatience, 100ms)) << controls[i] << "\n" << ReadFile(log);
    if (i + 1 < controls.size()) {
      screen = WaitForNewStillScreen(display, screen);
      ASSERT_TRUE(screen) << "no new screen after " << controls[i] << "\n" << ReadFile(log);
    }
  }
  // The loading bar passes 90% and the level scene loads; its first start stores the control mode
  // (the store's file is committed every frame, and read here as another process would).
  const bool levelStarted =
      PollUntil([&] { return store()->GetString("Controls") == "Arrows"; }, kPatience, 100ms);
  EXPECT_TRUE(levelStarted) << ReadFile(log);
  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  ASSERT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);

  auto stored = store();
  EXPECT_EQ(stored->GetInt("Coins"), 0);
  EXPECT_EQ(stored->GetString("2"), "Unlocked");
  EXPECT_EQ(stored->GetInt("vehicles"), 2);
  EXPECT_EQ(stored->GetInt("Level"), 1);
}

}  // namespace
