/*
 * Runs the real program in a window on a virtual X display and plays one interstitial through with
 * mouse clicks. The test first loads the same scene in its own process to work out where the
 * button lies, then starts the program as a child and clicks at those pixels. From then on the
 * child's log file is the main evidence: each step waits for a line in it before the next input is
 * sent, so the order of waits and clicks matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "app/AdCard.h"
#include "app/RegisterTypes.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/setup/EngineSetUp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

// Every simulated advert fills at once and presents: the test is about the window, the
// click routing and the card, not the mediation's fallbacks.
constexpr const char* kAlwaysFill = R"({
  "seed": 1,
  "initialization_seconds": 0.1,
  "reward_countdown_seconds": 5,
  "formats": {
    "banner": {"fill_rate": 1, "load_latency_seconds": [0.1, 0.2]},
    "interstitial": {"fill_rate": 1, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "rewarded": {"fill_rate": 1, "load_latency_seconds": [0.1, 0.2]},
    "rewarded_interstitial": {"fill_rate": 1, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "app_open": {"fill_rate": 1, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0}
  }
})";

struct Point {
  int x = 0, y = 0;
};

// The centre of a bench object on a window of `width` x `height` pixels, from the scene's layout.
Point CentreOf(const fs::path& assets, const std::string& objectName, int width, int height) {
  // This engine lives only for the call, so the result is plain pixels and no scene object
  // outlives it.
  engine::Engine eng;
  engine::SetUpEngine(eng);
  engine::SceneManager::SetAssetsFolder(assets);
  engine::Canvas::SetScreenSize(width, height);
  // Failure here, or an unknown object name below, gives {0, 0}, which the caller catches by
  // requiring x above 0.
  if (!engine::SceneManager::LoadSceneNow("AdBench")) return {};
  engine::GameObject* object = engine::GameObject::Find(objectName);
  if (!object) return {};
  auto* layout = object->GetComponent<engine::RectLayout>();
  engine::Rect r = layout->WorldRect();
  const float pixelsPerUnit = static_cast<float>(height) / layout->canvas()->height();
  // The layout's y runs upwards and window pixels run downwards, hence the subtraction from
  // height. On a canvas 1080 units high shown at 720 pixels the scale is 2/3: a rectangle at (900,
  // 100) sized 120 x 80 has its centre at (960, 140) and gives (640, 627).
  return {static_cast<int>(std::lround((r.x + r.width / 2) * pixelsPerUnit)),
          static_cast<int>(std::lround(height - (r.y + r.height / 2) * pixelsPerUnit))};
}

// The result starts with the marker itself, and is empty when the marker is absent.
std::string After(const std::string& text, const std::string& marker) {
  size_t at = text.find(marker);
  return at == std::string::npos ? std::string() : text.substr(at);
}

TEST(AdBenchWindowTest, AButtonShowsAnAdvertAndItsCloseControlClosesIt) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const TempFolder folder("adbench-window");
  const fs::path assets = folder / "assets", data = folder / "data", log = folder / "adbench-window.log";
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  // Written into the copied assets, and closed at the end of the statement, so the child reads the
  // complete file.
  std::ofstream(assets / "ads" / "simulated.json") << kAlwaysFill;

  RegisterAllTypes();
  const Point button = CentreOf(assets, "ShowInterstitial", 1280, 720);
  ASSERT_GT(button.x, 0);
  // These pixels are used unscaled and unflipped, and like the button's they hold only for a 1280
  // x 720 window.
  const AdCardLayout card = LayoutAdCard(1280, 720);
  const Point close{static_cast<int>(card.close.x + card.close.width / 2),
                    static_cast<int>(card.close.y + card.close.height / 2)};

  XvfbDisplay display;
  Child game =
      Spawn({OFFROAD_BINARY, "--scene", "AdBench", "--assets", assets.string(), "--data-dir", data.string()},
            WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open: scene AdBench", 60s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  // The advert must be loaded before the button is pressed.
  ASSERT_TRUE(WaitForText(log, "ads console: Inter id=default Ready", 60s)) << ReadFile(log);

  auto clickAt = [&](Point p) {
    // %1 is the first window the search found, so the coordinates are relative to it and not to
    // the display.
    return display.Xdotool("search --name offroad mousemove --window %1 " + std::to_string(p.x) + " " +
                           std::to_string(p.y) + " click 1");
  };
  ASSERT_TRUE(clickAt(button));
  ASSERT_TRUE(WaitForText(log, "ads sdk: interstitial.show", 60s)) << ReadFile(log);
  const auto openedAfterShow = [&] {
    // Only text from the show line onwards counts, so an earlier "opened" cannot satisfy the wait.
    return After(ReadFile(log), "ads sdk: interstitial.show").find(" opened") != std::string::npos;
  };
  ASSERT_TRUE(PollUntil(openedAfterShow, kPatience, 50ms)) << ReadFile(log);

  // While the card is up the bench beneath takes no presses: a second press on the button shows nothing more.
  ASSERT_TRUE(clickAt(button));
  // Sent after the second press, so once the close is logged that press has had its chance to show
  // an advert.
  ASSERT_TRUE(clickAt(close));
  ASSERT_TRUE(WaitForText(log, "ads view: closed the Interstitial advert", 60s)) << ReadFile(log);
  ASSERT_TRUE(WaitForText(log, "ads console: Inter id=default Closed", 60s)) << ReadFile(log);

  std::string shown = After(ReadFile(log), "ads sdk: interstitial.show");
  // The text begins with the first show line, so searching from offset 1 finds only a repeat.
  EXPECT_EQ(shown.find("ads sdk: interstitial.show", 1), std::string::npos) << shown;
  EXPECT_NE(shown.find("closed"), std::string::npos) << shown;

  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  EXPECT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);
  EXPECT_TRUE(fs::exists(data / "player.db"));  // the window keeps the player's progress too
}

}  // namespace
