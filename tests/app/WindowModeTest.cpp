/*
 * Starts the built game as a child process and judges it from outside, by its log text, its exit
 * code and the PNG it saves. The window test needs a private X display and moves through pause,
 * resume and quit in that order, waiting for the log to confirm one state before asking for the
 * next. The other two tests open no window on a display.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/image/PngDecoder.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

TEST(WindowModeTest, PausesWhenMinimisedResumesWhenRestoredAndQuitsCleanly) {
  if (!Installed("Xvfb") || !Installed("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const TempFolder folder("window");
  const fs::path log = folder / "window.log";
  // Declared before the game so that it is destroyed after it: when an assertion fails, the game
  // is killed while its display still runs.
  XvfbDisplay display;
  Child game = Spawn({OFFROAD_BINARY, "--data-dir", (folder / "data").string()},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open", 60s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));

  MinimiseGame(display);
  EXPECT_TRUE(WaitForText(log, "Application paused", 60s)) << ReadFile(log);

  // Mapping undoes the unmap in MinimiseGame. The results of both calls are ignored, as the log
  // line awaited below decides.
  display.Xdotool("search --name offroad windowmap --sync");
  display.Xdotool("search --name offroad windowactivate");
  EXPECT_TRUE(WaitForText(log, "Application resumed", 60s)) << ReadFile(log);

  display.Xdotool("mousemove --sync 200 200");
  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  // A crash cannot pass for a clean quit: WaitExit gives 128 plus the signal number, or -1 after a
  // time-out.
  EXPECT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);
  std::string text = ReadFile(log);
  EXPECT_LT(text.find("Application paused"), text.find("Application resumed"));
}

TEST(WindowModeTest, NoDisplayGivesAClearMessageAndExitCode3) {
  const TempFolder folder("nodisplay");
  const fs::path log = folder / "nodisplay.log";
  // No display libraries' own complaints before the message: it is the first line.
  Child game =
      Spawn({OFFROAD_BINARY}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}, log);
  EXPECT_EQ(WaitExit(game, 60s), 3);
  // A backward search from position 0 can match only at the very start, so any output before the
  // message fails this.
  EXPECT_EQ(ReadFile(log).rfind("offroad: no display is available for the game window (", 0), 0u)
      << ReadFile(log);
}

TEST(WindowModeTest, HeadlessScreenshotSavesTheLastFrameAtTheAskedSize) {
  const TempFolder folder("shot");
  const fs::path shot = folder / "shot.png", log = folder / "shot.log";
  Child game = Spawn({OFFROAD_BINARY, "--headless", "--scene", "Demo", "--seconds", "0.5", "--size",
                      "2400x1080", "--screenshot", shot.string(), "--data-dir", (folder / "data").string()},
                     {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, log);
  // Waiting for the exit first means the PNG is read only once the game has finished with it.
  ASSERT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);
  std::ifstream in(shot, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto frame = engine::DecodePng(bytes);
  ASSERT_TRUE(frame) << frame.error();
  EXPECT_EQ(frame->width, 2400);
  EXPECT_EQ(frame->height, 1080);
}

}  // namespace
