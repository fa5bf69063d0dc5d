#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

// The truck's z in each telemetry line of the log, in order.
std::vector<float> TruckZ(const std::string& log) {
  // The third group is z: "telemetry: TestTruck at (1.5, 0.4, 12.0)" gives 12.0.
  static const std::regex line(R"(telemetry: TestTruck at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
  std::vector<float> zs;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    zs.push_back(std::stof((*it)[3].str()));
  return zs;
}

TEST(DriveWindowTest, HoldingTheUpArrowInTheDriveSceneDrivesTheTruckForwards) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const TempFolder folder("drive-window");
  const fs::path log = folder / "drive-window.log", data = folder / "data";
  XvfbDisplay display;
  Child game = Spawn({OFFROAD_BINARY, "--scene", "Drive", "--data-dir", data.string()},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open: scene Drive", 60s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  // Settled on its wheels, and standing still.
  ASSERT_TRUE(WaitForText(log, "4 wheels down", 60s)) << ReadFile(log);
  std::vector<float> before = TruckZ(ReadFile(log));
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(display.Xdotool("search --name offroad windowfocus --sync mousemove --window %1 640 360"));
  ASSERT_TRUE(display.Xdotool("keydown Up"));
  // Held until the truck has gone well forwards, however slowly a loaded machine runs the frames.
  std::vector<float> after;
  PollUntil(
      [&] {
        after = TruckZ(ReadFile(log));
        return after.size() > before.size() && after.back() > before.back() + 8;
      },
      90s, 100ms);
  ASSERT_TRUE(display.Xdotool("keyup Up"));
  ASSERT_GT(after.size(), before.size()) << ReadFile(log);
  // The truck faces +z: a couple of seconds on the throttle carry it well forwards.
  EXPECT_GT(after.back(), before.back() + 8) << ReadFile(log);

  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  EXPECT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);
}

}  // namespace
