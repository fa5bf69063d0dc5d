/*
 * Renders one motionless scene twice, first headless to a PNG and then in a window on a private X
 * display, and compares the two pictures pixel by pixel. The window's picture is cut out of a
 * capture of the whole screen, at the position xdotool reports. Captures are repeated until one
 * matches or a minute has passed, because the window may not have drawn its first frame yet. Last
 * come checks on a few pixels, since two equally blank pictures would match as well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/image/PngDecoder.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

// A world that holds still: ground from a level's heightmap, a red box, the sun, fog, and
// a fixed camera, so that any frame of it is every frame.
constexpr const char* kStillWorld = R"({"objects": [
  {"name": "Sun", "rotation": [45, 30, 0], "components": [{"type": "Light"}]},
  {"name": "Haze", "components": [{"type": "Fog", "start": 60, "end": 300}]},
  {"name": "Camera", "position": [180, 28, 120], "rotation": [8, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 55}]},
  {"name": "Ground", "components": [{"type": "Terrain", "heightmap": "terrain/Level02.png", "sizeX": 360,
                                     "sizeZ": 360, "heightScale": 50}]},
  {"name": "Box", "position": [180, 21.2, 170], "components": [{"type": "MeshRenderer", "size": [4, 4, 4],
                                                             "color": "#D02020"}]}
]})";

// A file that cannot be opened yields no bytes, so it is left to the decoder to refuse it; the
// caller sees only that there is no picture.
std::optional<engine::Texture> ReadPng(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Result<engine::Texture> png = engine::DecodePng(bytes);
  if (!png) return std::nullopt;
  return std::move(*png);
}

// "X=480" from xdotool's --shell output.
int Field(const std::string& text, const std::string& name) {
  // For "X=480" the match is at 0 and the number starts at 0 + 1 + 1 = 2; atoi then stops at the
  // line's end. A missing name gives -1, which no window placed on the screen has.
  auto at = text.find(name + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + name.size() + 1);
}

TEST(WorldWindowTest, TheWindowShowsTheSamePixelsAsTheHeadlessScreenshot) {
  if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("import"))
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
  const TempFolder folder("world-window");
  const fs::path assets = folder / "assets";
  fs::create_directories(assets / "scenes");
  // The scene is added to a copy of the assets, so the source tree stays as it was.
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets,
           fs::copy_options::recursive | fs::copy_options::skip_existing);
  std::ofstream(assets / "scenes" / "StillWorld.json") << kStillWorld;
  const fs::path headlessShot = folder / "headless.png", windowShot = folder / "window.png";
  const fs::path log = folder / "world-window.log", data = folder / "data";

  // This run must end before the windowed one starts: both use the same data folder and the same
  // log, which Spawn empties when it opens it.
  Child headless = Spawn(
      {OFFROAD_BINARY, "--headless", "--assets", assets.string(), "--data-dir", data.string(), "--scene",
       "StillWorld", "--seconds", "0.1", "--size", "640x360", "--screenshot", headlessShot.string()},
      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, log);
  ASSERT_EQ(WaitExit(headless, kPatience), 0) << ReadFile(log);

  XvfbDisplay display;
  Child game = Spawn({OFFROAD_BINARY, "--assets", assets.string(), "--data-dir", data.string(), "--scene",
                      "StillWorld", "--size", "640x360"},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(WaitForText(log, "Window open: scene StillWorld", 60s)) << ReadFile(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  const fs::path geometry = folder / "geometry.txt";
  ASSERT_EQ(std::system(("DISPLAY=" + display.name() + " timeout 10 xdotool search --name offroad " +
                         "getwindowgeometry --shell > " + geometry.string())
                            .c_str()),
            0);
  const std::string where = ReadFile(geometry);
  const int x = Field(where, "X"), y = Field(where, "Y");
  ASSERT_GE(x, 0) << where;
  // The crop keeps the 640x360 pixels at the window's position, and +repage drops the offset that
  // the crop leaves in the image. Error output goes into geometry.txt, which is free for reuse
  // because its text is already in `where`.
  ASSERT_EQ(std::system(("import -display " + display.name() + " -window root -crop 640x360+" +
                         std::to_string(x) + "+" + std::to_string(y) + " +repage png:" + windowShot.string() +
                         " 2>" + geometry.string())
                            .c_str()),
            0)
      << ReadFile(geometry);
  // The window's shot, once its frames have been drawn and swapped: mean channel difference from the
  // headless shot and the count of samples that differ visibly.
  auto differences = [&](double& mean, int& far) {
    const auto a = ReadPng(headlessShot), b = ReadPng(windowShot);
    if (!a || !b || a->width != 640 || b->width != 640 || b->height != 360) return false;
    long total = 0;
    far = 0;
    // Pixels are four bytes each; the fourth, alpha, is not compared.
    for (std::size_t i = 0; i < a->pixels.size(); i += 4)
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int(a->pixels[i + c]) - int(b->pixels[i + c]));
        total += d;
        far += d > 8 ? 1 : 0;
      }
    // The divisor is the number of samples, 640 * 360 * 3 = 691200, so the mean is in colour steps
    // of 0 to 255.
    mean = double(total) / double(640 * 360 * 3);
    return true;
  };
  // The worst possible values to start with: when a picture cannot be read, `differences` leaves
  // them alone and the checks at the end fail.
  double mean = 255;
  int far = 640 * 360 * 3;
  const auto end = std::chrono::steady_clock::now() + 60s;
  // A match needs both limits: the mean catches a slight shift over the whole picture, the count
  // (below 6912 samples) a small area that is badly off. The comparison comes before the time
  // check, so the last capture is judged too.
  while (!(differences(mean, far) && mean < 1.0 && far < 640 * 360 * 3 / 100) &&
         std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(250ms);
    ASSERT_EQ(std::system(("import -display " + display.name() + " -window root -crop 640x360+" +
                           std::to_string(x) + "+" + std::to_string(y) + " +repage png:" + windowShot.string() +
                           " 2>" + geometry.string())
                              .c_str()),
              0)
        << ReadFile(geometry);
  }
  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  EXPECT_EQ(WaitExit(game, 60s), 0) << ReadFile(log);

  // The same files that the last comparison used, so `mean` and `far` below belong to these
  // pictures.
  const auto a = ReadPng(headlessShot), b = ReadPng(windowShot);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, 640);
  ASSERT_EQ(b->width, 640);
  ASSERT_EQ(b->height, 360);
  EXPECT_LT(mean, 1.0);
  EXPECT_LT(far, 640 * 360 * 3 / 100);  // under 1% of the samples differ visibly
  // And it is the world: the red box in the middle, the sky at the top.
  const std::size_t centre = (std::size_t(180) * 640 + 320) * 4;
  // The box is #D02020, so red must be strong and green less than a third of it. Testing the
  // headless picture is enough, as the window's was just found to match it.
  EXPECT_GT(a->pixels[centre], 100);
  EXPECT_LT(a->pixels[centre + 1], a->pixels[centre] / 3);
  // Offset 2 is the blue channel, taken five rows below the top edge.
  EXPECT_GT(a->pixels[(std::size_t(5) * 640 + 320) * 4 + 2], 150);
}

}  // namespace
