#pragma once
#include <optional>
#include <string>

#include "platform/core/Result.h"

// What the command line asks the program to do.
struct CommandLine {
  bool headless = false;
  bool help = false;
  bool version = false;  // print the version and exit
  std::string scene;       // empty: the game's first scene
  double seconds = 0;      // headless: how long to run; 0 = one frame
  double dt = 1.0 / 60.0;  // headless: the fixed frame step
  std::optional<std::string> dataDir;
  std::optional<std::string> assetsDir;
  std::optional<std::string> screenshot;
  int width = 1280, height = 720;
  bool adsDemo = false;
  bool autopilot = false;  // headless: drive the level with the autopilot until it ends
  bool drawEveryFrame = false;  // headless: draw (and time) every frame, report the figures at the end
  bool realTime = false;   // headless: keep the fixed clock to the wall clock
  bool phone = false;      // the window as a 2400x1080 phone screen, the mouse as its touches
};

// Parses argv; fails with the usage error.
engine::Result<CommandLine> ParseCommandLine(int argc, char** argv);
// Fails for a folder named on the command line that cannot be used, said as "--assets DIR: no
// such folder".
engine::Status CheckFolders(const CommandLine& cl);
const char* UsageText();
