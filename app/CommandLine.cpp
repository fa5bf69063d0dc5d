/*
 * Turns the program's arguments into a CommandLine, or into one message saying what is wrong with
 * them. ParseCommandLine walks argv once, filling in fields over their defaults and stopping at
 * the first bad option or value. Only after the walk does it check which options go together, so
 * their order on the command line does not matter. CheckFolders is a separate step that looks at
 * the disk, which parsing never does.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <filesystem>

namespace {

// Accepts the text only if strtod used all of it: "10s" stops at the "s" and fails. An empty
// string also leaves `end` on the terminator, so `end != text` is what rejects it.
bool ParseDouble(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text;
}

// Stricter than strtod: std::from_chars takes no leading space or plus sign and reports a number
// too large for int through `ec`. The check on `*p` refuses trailing text such as "720p".
bool ParseInt(const char* text, int& out) {
  auto [p, ec] = std::from_chars(text, text + std::strlen(text), out);
  return ec == std::errc() && *p == '\0';
}

}  // namespace

const char* UsageText() {
  return "usage: offroad [options]\n"
         "  (no options)          open the game in a window\n"
         "  --headless            run without a window on a fixed clock\n"
         "  --scene NAME          start with this scene (assets/scenes/NAME.json)\n"
         "  --seconds S           headless: run S seconds of game time (default: one frame)\n"
         "  --dt D                headless: seconds per frame (default 1/60)\n"
         "  --data-dir DIR        keep the player's progress in DIR (else $OFFROAD_DATA_DIR,\n"
         "                        else the per-user data folder)\n"
         "  --assets DIR          read scenes and media from DIR\n"
         "  --screenshot FILE     save the last frame as a PNG\n"
         "  --size WxH            screen size in pixels (default 1280x720)\n"
         "  --ads-demo            headless: run the ad mediation demo (its own manager, one unit\n"
         "                        per format, on the simulated SDK) and print its record\n"
         "  --autopilot           headless: drive the stored level with the stored vehicle along\n"
         "                        its route until either end (at most --seconds, default 600),\n"
         "                        print one line and exit 0 on completion, 1 on game over\n"
         "                        (with --screenshot, the last frame is kept)\n"
         "  --draw-every-frame    headless: draw every frame offscreen at --size, each one finished\n"
         "                        before the next, and end with the line \"drawn: N frames, F fps,\n"
         "                        frame p50 X ms, p95 Y ms, D draws, T triangles\" (each frame's\n"
         "                        step and draw timed; draws and triangles are means a frame)\n"
         "  --real-time           headless: one frame every --dt of wall-clock time, so that a\n"
         "                        recording sound driver hears the run as it is played\n"
         "                        (SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE, raw 16-bit stereo\n"
         "                        at 44.1 kHz)\n"
         "  --phone               play in a window as on a phone: a 2400x1080 landscape screen\n"
         "                        scaled to fit the desktop, the mouse as its touch screen and\n"
         "                        tilt, no keyboard driving:\n"
         "                          left button    a finger: tap, hold, drag (steer, turn the\n"
         "                                         garage's vehicle)\n"
         "                          right button   a second finger, held where it was pressed\n"
         "                                         until let go (hold the gas, steer with the left)\n"
         "                          mouse across   the phone's tilt, for the Tilt controls: level\n"
         "                                         in the middle, 45 degrees at either edge\n"
         "                          Escape         the phone's back button\n"
         "                        minimising the window pauses the game like leaving the app\n"
         "  --help                show this text\n"
         "  --version             print the version\n";
}

engine::Result<CommandLine> ParseCommandLine(int argc, char** argv) {
  std::string error;
  CommandLine cl;
  // Width and height have defaults, so their values cannot tell whether --size was given; "--size
  // 1280x720" looks just like no option at all. The --phone check below needs to know.
  bool sized = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Fetches the argument after the current option. On null it has already put the message in
    // `error`, so callers only have to return it.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      // "--scene --data-dir X" forgot the scene's name; it would otherwise be "--data-dir".
      if (std::strncmp(argv[i + 1], "--", 2) == 0) {
        error = std::string(name) + " needs a value, got the option \"" + argv[i + 1] + "\"";
        return nullptr;
      }
      // Moves the loop's own index on, or the value would be read next as an option.
      return argv[++i];
    };
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--autopilot") {
      cl.autopilot = true;
    } else if (a == "--draw-every-frame") {
      cl.drawEveryFrame = true;
    } else if (a == "--real-time") {
      cl.realTime = true;
    } else if (a == "--phone") {
      cl.phone = true;
    } else if (a == "--ads-demo") {
      cl.adsDemo = true;
      // Set here so that the demo satisfies the checks after the loop that ask for a headless run,
      // and conflicts with --phone, without the user typing --headless.
      cl.headless = true;
    } else if (a == "--scene") {
      const char* v = value("--scene");
      if (!v) return engine::Fail(error);
      cl.scene = v;
    } else if (a == "--seconds") {
      const char* v = value("--seconds");
      if (!v) return engine::Fail(error);
      // Zero is allowed and keeps its meaning of a single frame.
      if (!ParseDouble(v, cl.seconds) || cl.seconds < 0) {
        error = "--seconds needs a number of seconds, got \"" + std::string(v) + "\"";
        return engine::Fail(error);
      }
    } else if (a == "--dt") {
      const char* v = value("--dt");
      if (!v) return engine::Fail(error);
      // Zero is refused because the clock would never advance; exactly 1 is still accepted.
      if (!ParseDouble(v, cl.dt) || cl.dt <= 0 || cl.dt > 1) {
        error = "--dt needs a step between 0 and 1 second, got \"" + std::string(v) + "\"";
        return engine::Fail(error);
      }
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return engine::Fail(error);
      cl.dataDir = v;
    } else if (a == "--assets") {
      const char* v = value("--assets");
      if (!v) return engine::Fail(error);
      cl.assetsDir = v;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return engine::Fail(error);
      cl.screenshot = v;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return engine::Fail(error);
      sized = true;
      std::string s = v;
      size_t x = s.find('x');
      // For "1280x720" the first "x" is at 4, giving "1280" and "720". A second "x", as in
      // "1280x720x2", stays in the height's text and makes ParseInt fail. Zero and negative sizes
      // are refused too.
      if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), cl.width) ||
          !ParseInt(s.substr(x + 1).c_str(), cl.height) || cl.width <= 0 || cl.height <= 0) {
        error = "--size needs WIDTHxHEIGHT, got \"" + s + "\"";
        return engine::Fail(error);
      }
    } else {
      // Bare words end up here as well, since no argument is taken by position: "offroad Menu"
      // fails.
      error = "unknown option \"" + a + "\"";
      return engine::Fail(error);
    }
  }
  // From here on the options are checked against each other; the first conflict found is the one
  // reported.
  if (cl.autopilot && !cl.headless) {
    error = "--autopilot drives a headless run: add --headless";
    return engine::Fail(error);
  }
  if (cl.realTime && !cl.headless) {
    error = "--real-time paces a headless run: add --headless (a window runs in real time)";
    return engine::Fail(error);
  }
  // The demo is always headless, so if `adsDemo` is set it is the conflict; otherwise --headless
  // is what is lacking.
  if (cl.drawEveryFrame && (!cl.headless || cl.adsDemo)) {
    error = cl.adsDemo ? "--draw-every-frame draws a scene: drop --ads-demo"
                       : "--draw-every-frame times a headless run: add --headless";
    return engine::Fail(error);
  }
  if (cl.phone && cl.headless) {
    error =
        "--phone shows the phone's screen in a window: drop --headless (a headless run lays out for "
        "--size, --size 2400x1080 as on the phone)";
    return engine::Fail(error);
  }
  if (cl.phone && sized) {
    error = "--phone fits the 2400x1080 phone screen to the desktop: drop --size";
    return engine::Fail(error);
  }
  // An empty scene means that --scene was not given.
  if (cl.adsDemo && !cl.scene.empty()) {
    error =
        "--ads-demo builds its own ad set-up and loads no scene: drop --scene, or run --headless --scene " +
        cl.scene;
    return engine::Fail(error);
  }
  return cl;
}

engine::Status CheckFolders(const CommandLine& cl) {
  // Without --assets there is no named folder to check, which counts as success.
  if (!cl.assetsDir) return {};
  // With an error code passed in, the filesystem calls return false on failure instead of
  // throwing, so a path that cannot be examined is reported as "no such folder".
  std::error_code ec;
  const std::filesystem::path folder = *cl.assetsDir;
  if (!std::filesystem::exists(folder, ec)) return engine::Fail("--assets " + *cl.assetsDir + ": no such folder");
  if (!std::filesystem::is_directory(folder, ec)) return engine::Fail("--assets " + *cl.assetsDir + ": not a folder");
  return {};
}
