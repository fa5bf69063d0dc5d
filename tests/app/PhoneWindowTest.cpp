// The game played as a phone in a real window, with the mouse alone: `offroad --phone` on a
// 1600 x 900 Xvfb screen, smaller than the phone's 2400 x 1080, so every click goes through the
// window's scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/RegisterTypes.h"
#include "platform/image/PngDecoder.h"
#include "platform/store/KeyValueStore.h"
#include "tests/app/ControlCentres.h"
#include "tests/app/ProgramHarness.h"

namespace {

using namespace program_test;

constexpr int kPhoneWidth = 2400, kPhoneHeight = 1080;

struct Sample {
  float x, z, speed;
  float steer, throttle;  // the driving command it last applied
};

// The player's vehicle in each telemetry line of the log, in order.
std::vector<Sample> Telemetry(const std::string& log) {
  static const std::regex line(
      R"(telemetry: Car2 at \(([-0-9.]+), [-0-9.]+, ([-0-9.]+)\) ([0-9.]+) km/h.* steer ([-+0-9.]+) throttle ([0-9.]+))");
  std::vector<Sample> out;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back({std::stof((*it)[1].str()), std::stof((*it)[2].str()), std::stof((*it)[3].str()),
                   std::stof((*it)[4].str()), std::stof((*it)[5].str())});
  return out;
}

// The log's last lines but the ad layer's, for failure messages.
std::string Tail(const fs::path& log) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(log));
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("ads sdk:")) lines.push_back(line);
  std::string out;
  for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

float Distance(const Sample& a, const Sample& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The direction of travel (degrees, clockwise from +z seen from above) between two samples.
float Heading(const Sample& from, const Sample& to) {
  return std::atan2(to.x - from.x, to.z - from.z) * 57.2957795f;
}

// How far the heading turned from `a` to `b`, -180..180, + clockwise.
float Turned(float a, float b) {
  float d = b - a;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

// "X=480" from xdotool's --shell output: a line of its own, so that "X" is not read out of "WINDOW".
int Field(const std::string& text, const std::string& name) {
  const std::string line = "\n" + name + "=";
  const auto at = ("\n" + text).find(line);
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + line.size() - 1);
}

// Every test vehicle reports where it is four times a second.
void AddTelemetryToVehicles(const fs::path& assets) {
  static const std::regex components(R"("components"\s*:\s*\[)");
  for (const auto& entry : fs::directory_iterator(assets / "vehicles")) {
    if (entry.path().extension() != ".json") continue;
    std::string text = ReadFile(entry.path());
    text = std::regex_replace(text, components,
                              R"("components": [{"type": "DrivingTelemetry", "interval": 0.25}, )",
                              std::regex_constants::format_first_only);
    std::ofstream(entry.path()) << text;
  }
}

class PhoneWindow {
 public:
  explicit PhoneWindow(const XvfbDisplay& display) : display_(display) {}

  // Reads the window's place and size off the X server; false when it cannot.
  bool Measure() {
    const auto text = CommandOutput("DISPLAY=" + display_.name() +
                                    " timeout 10 xdotool search --name offroad getwindowgeometry --shell");
    if (!text) return false;
    x = Field(*text, "X");
    y = Field(*text, "Y");
    width = Field(*text, "WIDTH");
    height = Field(*text, "HEIGHT");
    return width > 0 && height > 0;
  }
  // A phone pixel in the window: the phone's screen scaled to fit and centred.
  Point OnWindow(Point phone) const {
    const double scale = std::min(double(width) / kPhoneWidth, double(height) / kPhoneHeight);
    const double left = (width - kPhoneWidth * scale) / 2, top = (height - kPhoneHeight * scale) / 2;
    return {int(std::lround(left + phone.x * scale)), int(std::lround(top + phone.y * scale))};
  }
  bool MoveTo(Point phone) const {
    const Point p = OnWindow(phone);
    return display_.Xdotool("search --name offroad mousemove --window %1 " + std::to_string(p.x) + " " +
                            std::to_string(p.y));
  }
  bool Click(Point phone) const { return MoveTo(phone) && display_.Xdotool("click 1"); }
  // The window's pixels as the screen shows them, RGBA rows top to bottom.
  std::optional<engine::Texture> Shot(const std::string& name) const {
    const std::string crop = std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) +
                             "+" + std::to_string(y);
    const auto file = CommandOutput("import -display " + display_.name() + " -window root -crop " + crop +
                                    " +repage png:- 2>/dev/null");
    if (!file) return std::nullopt;
    // OFFROAD_PHONE_SHOTS=DIR keeps the pictures.
    if (const char* keep = std::getenv("OFFROAD_PHONE_SHOTS"))
      std::ofstream(fs::path(keep) / ("phone-" + name + ".png"), std::ios::binary) << *file;
    const std::vector<std::uint8_t> bytes(file->begin(), file->end());
    engine::Result<engine::Texture> png = engine::DecodePng(bytes);
    if (!png) return std::nullopt;
    return std::move(*png);
  }

  int x = -1, y = -1, width = 0, height = 0;

 private:
  const XvfbDisplay& display_;
};

// The brightest channel of any pixel in rows [top, bottom) of a shot.
int Brightest(const engine::Texture& shot, int top, int bottom) {
  int most = 0;
  for (int row = std::max(0, top); row < std::min(bottom, shot.height); ++row)
    for (int col = 0; col < shot.width; ++col)
      for (int c = 0; c < 3; ++c)
        most = std::max<int>(most, shot.pixels[(std::size_t(row) * shot.width + col) * 4 + c]);
  return most;
}

// The mean difference of two shots' colour channels (0..255) in a part of them given in fractions of
// their width and height.
double MeanDifference(const engine::Texture& a, const engine::Texture& b, double left, double right,
                      double top, double bottom) {
  if (a.width != b.width || a.height != b.height) return 255;
  long total = 0, count = 0;
  for (int row = int(top * a.height); row < int(bottom * a.height); ++row)
    for (int col = int(left * a.width); col < int(right * a.width); ++col)
      for (int c = 0; c < 3; ++c, ++count) {
        const std::size_t i = (std::size_t(row) * a.width + col) * 4 + c;
        total += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
      }
  return count ? double(total) / double(count) : 0;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return PollUntil(done, timeout, 100ms);
}

// Shots of the window until `done` holds for one (true), or the time-out passes (false); `last`
// keeps the latest shot. A loaded machine draws slowly: the test waits for what the screen shows.
bool WaitForShot(const PhoneWindow& window, const std::string& name,
                 const std::function<bool(const engine::Texture&)>& done, std::optional<engine::Texture>& last,
                 std::chrono::milliseconds timeout = 30s) {
  return WaitFor(
      [&] {
        if (auto shot = window.Shot(name)) last = std::move(shot);
        return last && done(*last);
      },
      timeout);
}

// The next screen after a press: the window's picture has changed from `before` and then holds still
// (two shots in a row alike) in the part of it given in fractions, as when a screen has drawn and its
// animations ended.
std::optional<engine::Texture> WaitForNewStillScreen(const PhoneWindow& window, const std::string& name,
                                                     const std::optional<engine::Texture>& before,
                                                     double left = 0, double right = 1, double top = 0,
                                                     double bottom = 1) {
  std::optional<engine::Texture> last, previous;
  bool changed = !before;
  WaitForShot(
      window, name,
      [&](const engine::Texture& shot) {
        changed = changed || MeanDifference(*before, shot, left, right, top, bottom) > 1.0;
        const bool still = previous && MeanDifference(*previous, shot, left, right, top, bottom) < 0.3;
        previous = shot;
        return changed && still;
      },
      last);
  return changed ? last : std::nullopt;
}

// The store's file as another process reads it (the game commits it at every frame's end).
std::string StoredString(const fs::path& data, const std::string& key) {
  return engine::KeyValueStore::Open(data / "player.db")->GetString(key);
}
int StoredInt(const fs::path& data, const std::string& key) {
  return engine::KeyValueStore::Open(data / "player.db")->GetInt(key);
}

TEST(PhoneWindowTest, TheTitleGarageLevelMapAndHudArePlayedWithTheMouseAlone) {
  if (!Installed("Xvfb") || !Installed("xdotool") || !Installed("import"))
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
  const TempFolder folder("phone");
  const fs::path assets = folder / "assets", data = folder / "data", log = folder / "phone-window.log";
  fs::copy(OFFROAD_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
  // No advert, and no house ad in their place: nothing stands over the screens the clicks are for.
  std::ofstream(assets / "ads" / "simulated.json") << kAdsNeverFill;
  fs::remove(assets / "houseads" / "demo.feed");
  AddTelemetryToVehicles(assets);
  fs::create_directories(data);
  engine::KeyValueStore::Open(data / "player.db")->SetInt("Coins", 600);

  // The controls where a 2400 x 1080 phone shows them.
  RegisterAllTypes();
  const std::vector<std::string> menuControls = {"Canvas/MainMenu/Play", "Canvas/Garage/1/Next",
                                                 "Canvas/Garage/2/Buy", "Canvas/Garage/2/Select",
                                                 "Canvas/LevelMap/Level1"};
  const std::vector<Point> menu = CentresOf(assets, "Menu", menuControls, kPhoneWidth, kPhoneHeight);
  ASSERT_EQ(menu.size(), menuControls.size());
  const Point play = menu[0], next = menu[1], buy = menu[2], select = menu[3], level1 = menu[4];
  const std::vector<std::string> hudControls = {"Canvas/GamePlayPanel/Gas",
                                                "Canvas/GamePlayPanel/Right",
                                                "Canvas/GamePlayPanel/Left",
                                                "Canvas/GamePlayPanel/PauseButton",
                                                "Canvas/PausePanel/Card/ResumeButton",
                                                "Canvas/SoundToggle",
                                                "Canvas/GamePlayPanel/TiltButton",
                                                "Canvas/GamePlayPanel/SteeringButton",
                                                "Canvas/GamePlayPanel/Steer"};
  const std::vector<Point> hud = CentresOf(assets, "Game", hudControls, kPhoneWidth, kPhoneHeight);
  ASSERT_EQ(hud.size(), hudControls.size());
  const Point gas = hud[0], right = hud[1], left = hud[2], pause = hud[3], resume = hud[4], sound = hud[5],
              tilt = hud[6], wheelButton = hud[7], wheel = hud[8];

  XvfbDisplay display;
  Child game = Spawn({OFFROAD_BINARY, "--phone", "--assets", assets.string(), "--data-dir", data.string()},
                     WindowEnvironment(display.name()), log);
  ASSERT_TRUE(
      WaitForText(log, "Window open: scene Menu on the x11 display as a 2400x1080 phone screen in a ", 60s))
      << Tail(log);
  ASSERT_TRUE(display.Xdotool("search --sync --name offroad"));
  PhoneWindow window(display);
  ASSERT_TRUE(window.Measure());
  // The phone's shape, scaled down to fit the 1600 x 900 screen.
  EXPECT_LT(window.width, 1600);
  EXPECT_NEAR(double(window.width) / window.height, double(kPhoneWidth) / kPhoneHeight, 0.01);
  EXPECT_NE(ReadFile(log).find(" in a " + std::to_string(window.width) + "x" + std::to_string(window.height) +
                               " window"),
            std::string::npos);
  const auto title = WaitForNewStillScreen(window, "title", std::nullopt);
  ASSERT_TRUE(title) << Tail(log);

  // Title, garage: browse with >, buy the second vehicle, select it.
  ASSERT_TRUE(window.Click(play)) << Tail(log);
  // A left drag across the garage turns its vehicle: the turntable's picture changes. The picture
  // before it is the garage drawn and standing still.
  const auto still = WaitForNewStillScreen(window, "garage", title);
  ASSERT_TRUE(still) << "the garage never showed and stood still\n" << Tail(log);
  ASSERT_TRUE(window.MoveTo({900, 600}));
  ASSERT_TRUE(display.Xdotool("mousedown 1"));
  for (int x = 950; x <= 1500; x += 50) ASSERT_TRUE(window.MoveTo({x, 600}));
  // The finger stays down until the frames have seen it move: the turntable has turned on the
  // screen, however slowly a loaded machine draws them.
  std::optional<engine::Texture> turned;
  double turntableChange = 0;
  WaitForShot(
      window, "garage-turned",
      [&](const engine::Texture& shot) {
        turntableChange = MeanDifference(*still, shot, 0.35, 0.65, 0.3, 0.75);
        return turntableChange > 2.0;
      },
      turned);
  ASSERT_TRUE(display.Xdotool("mouseup 1"));
  EXPECT_GT(turntableChange, 2.0);
  std::printf("phone garage: the drag changed the turntable's pixels by %.1f on average\n", turntableChange);
  const auto garage = WaitForNewStillScreen(window, "garage-turned", std::nullopt);
  ASSERT_TRUE(window.Click(next)) << Tail(log);
  const auto secondVehicle = WaitForNewStillScreen(window, "garage-2", garage);
  ASSERT_TRUE(secondVehicle) << "the second vehicle never showed\n" << Tail(log);
  ASSERT_TRUE(window.Click(buy)) << Tail(log);
  EXPECT_TRUE(WaitFor([&] { return StoredString(data, "2") == "Unlocked"; }, 60s)) << Tail(log);
  EXPECT_EQ(StoredInt(data, "Coins"), 0);
  // Bought, the card shows Select where Buy was.
  ASSERT_TRUE(WaitForNewStillScreen(window, "garage-bought", secondVehicle)) << Tail(log);
  ASSERT_TRUE(window.Click(select)) << Tail(log);
  EXPECT_TRUE(WaitFor([&] { return StoredInt(data, "vehicles") == 2; }, 60s)) << Tail(log);
  ASSERT_TRUE(WaitForNewStillScreen(window, "levelmap", std::nullopt)) << Tail(log);
  const int shortHeight = window.height;

  // The level map in a taller window (kept on the screen): the phone's screen between black bars,
  // and a press on its level 1 lands where the bars put it.
  ASSERT_TRUE(display.Xdotool("search --name offroad windowmove --sync %1 0 0 windowsize --sync %1 " +
                              std::to_string(window.width) + " " + std::to_string(window.height + 160)));
  ASSERT_TRUE(WaitFor([&] { return window.Measure() && window.height > shortHeight; }, 60s));
  const int bar = (window.height - window.width * kPhoneHeight / kPhoneWidth) / 2;
  ASSERT_GE(bar, 70);
  // Drawn again at the new size: dark bars, the map between them.
  std::optional<engine::Texture> letterboxed;
  WaitForShot(
      window, "levelmap-letterboxed",
      [&](const engine::Texture& shot) {
        return shot.height == window.height && Brightest(shot, 0, bar - 2) < 8 &&
               Brightest(shot, window.height - bar + 2, window.height) < 8 &&
               Brightest(shot, bar + 2, window.height - bar - 2) > 100;
      },
      letterboxed);
  if (const auto& shot = letterboxed) {
    EXPECT_LT(Brightest(*shot, 0, bar - 2), 8);
    EXPECT_LT(Brightest(*shot, window.height - bar + 2, window.height), 8);
    EXPECT_GT(Brightest(*shot, bar + 2, window.height - bar - 2), 100);
  } else {
    ADD_FAILURE() << "no screenshot of the letterboxed window";
  }
  ASSERT_TRUE(window.Click(level1)) << Tail(log);

  // Loading, then the level: its first start stores the controls, its vehicle reports.
  EXPECT_TRUE(WaitFor([&] { return StoredString(data, "Controls") == "Arrows"; }, 60s)) << Tail(log);
  EXPECT_EQ(StoredInt(data, "Level"), 1);
  auto samples = [&] { return Telemetry(ReadFile(log)); };
  auto latest = [&] { return samples().back(); };
  // The vehicle reports four times a second of game time: waiting for reports is waiting for game
  // time to pass, however slowly the machine draws the frames.
  auto after = [&](std::chrono::milliseconds gameTime) {
    const size_t until = samples().size() + size_t((gameTime.count() + 249) / 250);
    EXPECT_TRUE(WaitFor([&] { return samples().size() >= until; }, 60s + gameTime * 20)) << Tail(log);
    return latest();
  };
  ASSERT_TRUE(WaitFor([&] { return samples().size() >= 8; }, 60s)) << Tail(log);
  // Settled on its wheels: two reports in a row standing still.
  EXPECT_TRUE(WaitFor(
      [&] {
        const auto s = samples();
        return s.size() >= 2 && s.back().speed < 0.5f && Distance(s[s.size() - 2], s.back()) < 0.05f;
      },
      60s))
      << Tail(log);

  // The keyboard does not drive a phone.
  const Sample standing = latest();
  ASSERT_TRUE(window.MoveTo({kPhoneWidth / 2, kPhoneHeight / 2})) << Tail(log);
  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("keydown Up");
  const Sample keyHeld = after(1500ms);
  display.Xdotool("keyup Up");
  const Sample keyed = after(300ms);
  EXPECT_EQ(keyHeld.throttle, 0) << Tail(log);
  EXPECT_LT(Distance(standing, keyed), 1.0f) << Tail(log);

  // The right button holds the gas pedal: the vehicle drives off.
  ASSERT_TRUE(window.MoveTo(gas)) << Tail(log);
  ASSERT_TRUE(display.Xdotool("mousedown 3"));
  const Sample driving = after(3s);
  EXPECT_EQ(driving.throttle, 1) << Tail(log);
  EXPECT_GT(Distance(keyed, driving), 8.0f) << Tail(log);
  EXPECT_GT(driving.speed, 10.0f);
  window.Shot("hud-driving");

  // While it holds, the left button holds the right arrow, then the left one: the vehicle steers
  // and turns right, then back left.
  auto heading = [&] {
    const auto s = samples();
    return Heading(s[s.size() - 3], s.back());
  };
  // Holds the left button on `at` for at least 0.8 s of game time and until the heading has turned
  // 8 degrees `sign`-wards from `from` (at most 4 s); returns the report taken while it held.
  auto holdLeftButton = [&](Point at, float from, float sign) {
    EXPECT_TRUE(window.MoveTo(at)) << Tail(log);
    EXPECT_TRUE(display.Xdotool("mousedown 1"));
    const Sample held = after(800ms);
    for (int report = 0; report < 13 && sign * Turned(from, heading()) <= 8.0f; ++report) after(250ms);
    EXPECT_TRUE(display.Xdotool("mouseup 1"));
    return held;
  };
  const float straight = heading();
  EXPECT_EQ(holdLeftButton(right, straight, +1).steer, 1) << Tail(log);
  const float steeredRight = heading();
  EXPECT_GT(Turned(straight, steeredRight), 8.0f) << Tail(log);
  EXPECT_EQ(holdLeftButton(left, steeredRight, -1).steer, -1) << Tail(log);
  const float steeredBack = heading();
  EXPECT_LT(Turned(steeredRight, steeredBack), -8.0f) << Tail(log);
  EXPECT_EQ(after(300ms).steer, 0) << Tail(log);

  // Pause with a tap of the left button while the right one still holds the gas: the vehicle
  // stands while the game is paused.
  ASSERT_TRUE(window.Click(pause)) << Tail(log);
  // Paused, the vehicle comes to a stand: two reports in a row at one place.
  EXPECT_TRUE(WaitFor(
      [&] {
        const auto s = samples();
        return Distance(s[s.size() - 2], s.back()) < 0.01f;
      },
      60s))
      << Tail(log);
  const Sample paused = after(500ms);
  const Sample stillPaused = after(1500ms);
  EXPECT_LT(Distance(paused, stillPaused), 0.1f) << Tail(log);
  window.Shot("paused");
  // The sound toggle mutes the game; resumed, the held gas drives it on.
  ASSERT_TRUE(window.Click(sound)) << Tail(log);
  EXPECT_TRUE(WaitFor([&] { return StoredInt(data, "Volume") == 2; }, 60s)) << Tail(log);
  ASSERT_TRUE(window.Click(resume)) << Tail(log);
  const Sample resumed = after(2s);
  EXPECT_GT(Distance(stillPaused, resumed), 5.0f) << Tail(log);
  EXPECT_EQ(resumed.throttle, 1) << Tail(log);

  // The Tilt controls: with the gas still held, the mouse's place across the screen steers: level
  // in the middle, full lock left a tenth of the way across (36 degrees, past the full tilt's 30).
  ASSERT_TRUE(window.Click(tilt)) << Tail(log);
  EXPECT_TRUE(WaitFor([&] { return StoredString(data, "Controls") == "Tilt"; }, 60s)) << Tail(log);
  ASSERT_TRUE(window.MoveTo({kPhoneWidth / 2, kPhoneHeight / 2})) << Tail(log);
  const Sample tiltLevel = after(600ms);
  EXPECT_EQ(tiltLevel.steer, 0) << Tail(log);
  ASSERT_TRUE(window.MoveTo({kPhoneWidth / 10, kPhoneHeight / 2})) << Tail(log);
  const Sample tiltedLeft = after(600ms);
  EXPECT_EQ(tiltedLeft.steer, -1) << Tail(log);
  ASSERT_TRUE(window.MoveTo({kPhoneWidth * 5 / 8, kPhoneHeight / 2})) << Tail(log);
  const Sample tiltedRight = after(600ms);
  // A quarter of the way from the middle to the right edge: 11.25 degrees, (11.25 - 3) / (30 - 3) of lock.
  EXPECT_NEAR(tiltedRight.steer, 0.31f, 0.02f) << Tail(log);

  // The steering wheel: the left button drags it clockwise round its centre, 15 degrees a step, to
  // some two thirds of its 180 degrees to lock, and holds it there. Each step waits until the
  // reports show the wheel turned by it. The frame that first sees the press takes hold wherever
  // the pointer is by then, so until the wheel has turned at all a step waits only half a second
  // of game time. Its button is picked while the mouse still tilts: the mode changes on the press.
  ASSERT_TRUE(window.Click(wheelButton)) << Tail(log);
  EXPECT_TRUE(WaitFor([&] { return StoredString(data, "Controls") == "Steering"; }, 60s)) << Tail(log);
  const float radius = 150;  // phone pixels, inside the wheel's 210
  const float stepSteer = 15.0f / 180;
  auto onWheel = [&](int step) {
    const double a = step * 3.14159265 / 12;  // clockwise from the top
    return Point{wheel.x + int(radius * std::sin(a)), wheel.y - int(radius * std::cos(a))};
  };
  ASSERT_TRUE(window.MoveTo(onWheel(0))) << Tail(log);
  // The last tilt is gone: the vehicle reports the untouched wheel's straight ahead.
  const size_t tilted = samples().size();
  ASSERT_TRUE(WaitFor([&] { return samples().size() > tilted && latest().steer == 0; }, 60s)) << Tail(log);
  ASSERT_TRUE(display.Xdotool("mousedown 1"));
  float steer = 0;
  std::vector<float> stepTurns;  // what each step turned it once it had turned at all
  for (int step = 1; step <= 12 && steer < 0.6f - stepSteer / 2; ++step) {
    ASSERT_TRUE(window.MoveTo(onWheel(step))) << Tail(log);
    const float before = steer;
    const size_t reports = samples().size();
    const bool seen = WaitFor(
        [&] {
          steer = latest().steer;
          return steer > before + stepSteer / 2 || (before == 0 && samples().size() >= reports + 2);
        },
        60s);
    ASSERT_TRUE(seen) << "the wheel did not turn with step " << step << "\n" << Tail(log);
    if (before > 0) stepTurns.push_back(steer - before);
  }
  const Sample wheeled = after(600ms);
  ASSERT_TRUE(display.Xdotool("mouseup 1"));
  EXPECT_NEAR(wheeled.steer, 0.6f, 0.05f) << Tail(log);
  EXPECT_GE(stepTurns.size(), 5u) << Tail(log);
  for (const float turn : stepTurns) EXPECT_NEAR(turn, stepSteer, 0.03f) << Tail(log);
  // Let go, it springs back to the middle (a loaded machine's frames may see the release late).
  float released = after(800ms).steer;
  for (int report = 0; report < 40 && released != 0; ++report) released = after(250ms).steer;
  EXPECT_EQ(released, 0) << Tail(log);
  std::printf(
      "phone drive: keys moved it %.2f m; the gas %.1f m in 3 s (%.0f km/h); the arrows turned it "
      "%+.0f and %+.0f degrees; paused it moved %.2f m; tilt steered %+.2f, %+.2f and %+.2f, the wheel "
      "%+.2f\n",
      Distance(standing, keyed), Distance(keyed, driving), driving.speed, Turned(straight, steeredRight),
      Turned(steeredRight, steeredBack), Distance(paused, stillPaused), tiltLevel.steer, tiltedLeft.steer,
      tiltedRight.steer, wheeled.steer);
  ASSERT_TRUE(window.MoveTo({kPhoneWidth / 2, kPhoneHeight / 2})) << Tail(log);
  ASSERT_TRUE(display.Xdotool("mouseup 3"));

  // Minimised the game pauses as a phone's app does, and restored it resumes.
  MinimiseGame(display);
  EXPECT_TRUE(WaitForText(log, "Application paused", 60s)) << Tail(log);
  display.Xdotool("search --name offroad windowmap --sync");
  EXPECT_TRUE(WaitForText(log, "Application resumed", 60s)) << Tail(log);
  const size_t reportsBefore = samples().size();
  EXPECT_TRUE(WaitFor([&] { return samples().size() > reportsBefore + 2; }, 60s)) << Tail(log);

  display.Xdotool("search --name offroad windowfocus --sync");
  display.Xdotool("key ctrl+q");
  EXPECT_EQ(WaitExit(game, 60s), 0) << Tail(log);
}

}  // namespace
