/*
 * Runs the real game binary through the shell and checks what a player or script would see of it:
 * exit code, printed lines, log, screenshot and stored values. A test prepares a data folder
 * inside its own temporary folder, calls Run, which sends both output streams to files there, and
 * then reads those files and reopens the store. Nothing is shared with the program in memory, so
 * the store and files must be written before Run and examined after it.
 */
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "build_settings.h"
#include "menu/PrefsKeys.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerStore.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class HeadlessGameRunTest : public ::testing::Test {
 protected:
  // Runs the game binary with `arguments` (and `environment` before it); returns its exit code.
  int Run(const std::string& environment, const std::string& arguments) {
    // The shell parses this line, so paths stand in single quotes and must not contain one
    // themselves. The arguments follow the default --assets, which lets a test name another assets
    // folder later on the line.
    std::string command =
        environment + " '" OFFROAD_BINARY "' --headless --assets '" OFFROAD_SOURCE_DIR "/assets' " +
        arguments + " >'" + (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    // A status that is not a normal exit, such as death by a signal, gives -1, which no test
    // expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::string Read(const std::string& name) {
    std::stringstream text;
    text << std::ifstream(dir_ / name).rdbuf();
    return text.str();
  }

  // The error stream less the simulated ads SDK's record: the level start makes an ad manager
  // on demand when no earlier scene brought one, and the SDK writes what it is asked.
  std::string ErrorsBesidesTheAdsRecord() {
    std::istringstream lines(Read("err.txt"));
    std::string line, rest;
    // Searching backwards from position 0 can match only at the start of the line, so a line that
    // mentions the prefix further in is kept.
    while (std::getline(lines, line))
      if (line.rfind("ads sdk: ", 0) != 0) rest += line + "\n";
    return rest;
  }

  // Must stay above dir_, which is initialised from it: members are built in the order they are
  // declared.
  TempFolder folder_{"headless"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(HeadlessGameRunTest, PlaysTheStoredLevelFromTheDataFolder) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  // The returned handle is a temporary, so the test has let go of it before the program starts.
  engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->SetInt(PrefsKeys::Level, 12);

  ASSERT_EQ(Run("", "--scene Game --data-dir '" + data.string() + "' --seconds 0.1"), 0) << Read("err.txt");
  // 0.1 s at 60 steps a second is 6 frames.
  EXPECT_EQ(Read("out.txt"), "offroad: scene Game ran 6 frames (0.10 s of game time)\n");
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
  EXPECT_EQ(engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->GetInt(PrefsKeys::Level), 12);
}

// Every frame of the run is drawn, and the last line gives the figures of all of them.
TEST_F(HeadlessGameRunTest, DrawEveryFrameEndsWithTheFiguresOfTheFramesDrawn) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->SetInt(PrefsKeys::Level, 12);

  ASSERT_EQ(Run("", "--scene Game --data-dir '" + data.string() + "' --seconds 0.1 --size 320x180 --draw-every-frame"),
            0)
      << Read("err.txt");
  std::smatch m;
  const std::string out = Read("out.txt");
  // The whole output has to match, so any extra line fails. The groups are 1 fps, 2 median, 3 95th
  // percentile, 4 draws and 5 triangles.
  ASSERT_TRUE(std::regex_match(
      out, m,
      std::regex(R"(offroad: scene Game ran 6 frames \(0\.10 s of game time\)\n)"
                 R"(drawn: 6 frames, (\d+\.\d) fps, frame p50 (\d+\.\d) ms, p95 (\d+\.\d) ms, (\d+) draws, (\d+) triangles\n)")))
      << out;
  EXPECT_GT(std::stod(m[1]), 0);
  EXPECT_LE(std::stod(m[2]), std::stod(m[3])) << "the median frame is no longer than the 95th percentile";
  EXPECT_GT(std::stoi(m[4]), 5) << "the ground, the vehicle and the HUD are each drawn";
  EXPECT_GT(std::stol(m[5]), 1000) << "the level's ground is in view";
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
}

TEST_F(HeadlessGameRunTest, WithoutDataDirTheEnvironmentNamesTheFolder) {
  // The folder is deliberately not created here: the program has to make it for the store to exist
  // afterwards.
  const fs::path data = dir_ / "from-env";
  ASSERT_EQ(Run("OFFROAD_DATA_DIR='" + data.string() + "'", "--scene Game --seconds 0.05"), 0)
      << Read("err.txt");
  EXPECT_TRUE(fs::exists(data / engine::kPlayerStoreFileName));
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
}

// The log file beside the store: the program and its version first, then every line of the
// error stream, each with its time and level; the run before is kept as offroad.log.1.
TEST_F(HeadlessGameRunTest, TheLogFileBesideTheStoreHoldsTheRunsLinesAndKeepsTheRunBefore) {
  const fs::path data = dir_ / "data";
  ASSERT_EQ(Run("", "--scene Menu --data-dir '" + data.string() + "' --seconds 0.05"), 0) << Read("err.txt");
  // Read before the second run, which moves this log to offroad.log.1 and starts a new one.
  const std::string firstRun = Read("data/offroad.log");
  ASSERT_EQ(Run("", "--scene Menu --data-dir '" + data.string() + "' --seconds 0.05"), 0) << Read("err.txt");
  EXPECT_EQ(Read("data/offroad.log.1"), firstRun);

  std::istringstream log(Read("data/offroad.log"));
  std::string line;
  // The header line is taken off first because the error stream has no counterpart to it.
  ASSERT_TRUE(std::getline(log, line));
  const std::regex stamped(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z) (info|warning|error): (.*))");
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(line, parts, stamped)) << line;
  EXPECT_EQ(parts[3].str(), std::string("offroad ") + build_settings::kVersion + " headless, scene Menu");
  std::vector<std::string> logged;
  while (std::getline(log, line)) {
    ASSERT_TRUE(std::regex_match(line, parts, stamped)) << line;
    // Rebuilds the line as printed: info text stands bare, while a warning "x" becomes "warning:
    // x".
    logged.push_back(parts[2].str() == "info" ? parts[3].str() : parts[2].str() + ": " + parts[3].str());
  }
  std::istringstream errors(Read("err.txt"));
  std::vector<std::string> printed;
  while (std::getline(errors, line)) printed.push_back(line);
  // Without this, two empty lists would compare equal and prove nothing.
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(logged, printed);  // standard error as before, line for line
}

// The autopilot drives the stored level with the stored vehicle through the real program.
TEST_F(HeadlessGameRunTest, AutopilotCompletesLevelOneAndIsPaidOnce) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  {
    // The inner block ends this handle's life before the program opens the same store.
    auto store = engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName);
    store->SetInt(PrefsKeys::Level, 1);
    store->SetInt(PrefsKeys::Vehicles, 1);
    store->SetInt(PrefsKeys::Coins, 1000);
  }
  ASSERT_EQ(Run("", "--scene Game --data-dir '" + data.string() + "' --autopilot"), 0) << Read("out.txt");
  EXPECT_TRUE(std::regex_match(
      Read("out.txt"),
      std::regex(R"(autopilot: level 1, vehicle 1, complete at \d+\.\d\d s of game time\n)")))
      << Read("out.txt");
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
  auto store = engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName);
  // The 1000 stored above plus one payment of 350; a second payment would give 1700.
  EXPECT_EQ(store->GetInt(PrefsKeys::Coins), 1350);
  EXPECT_EQ(store->GetInt(PrefsKeys::RoboLevelCompleted), 2);
}

TEST_F(HeadlessGameRunTest, AutopilotRunOutOfTimeEndsInGameOverAndExitsOne) {
  // An assets folder like the game's whose level 1 allows three seconds.
  const fs::path assets = dir_ / "assets", source = fs::path(OFFROAD_SOURCE_DIR) / "assets";
  fs::create_directories(assets / "scenes");
  // Everything but scenes is linked to the real assets; scenes is a real folder, so the edited
  // file written below leaves the source untouched.
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "scenes")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(source / "scenes" / "Game.json"));
  // Taken by reference so the edit lands in the document. Entry 0 belongs to level 1 and holds
  // minutes, then seconds.
  for (auto& object : scene["objects"])
    if (object["name"] == "GameManager") object["components"][0]["timerText"][0] = {0, 3};
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // run.
  std::ofstream(assets / "scenes" / "Game.json") << scene.dump();

  // The last frame, the game-over panel, is kept as asked.
  const fs::path data = dir_ / "data", shot = dir_ / "over.png";
  ASSERT_EQ(Run("", "--assets '" + assets.string() + "' --scene Game --data-dir '" + data.string() +
                        "' --autopilot --size 640x360 --screenshot '" + shot.string() + "'"),
            1)
      << Read("out.txt") << Read("err.txt");
  EXPECT_TRUE(std::regex_match(
      Read("out.txt"), std::regex(R"(autopilot: level 1, vehicle 1, game over at 3\.\d\d s of game time\n)")))
      << Read("out.txt");
  // The existence check comes first because file_size throws on a missing file.
  EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << Read("err.txt");
  // The store started without coins, so a lost level must not have created the key.
  EXPECT_FALSE(engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->HasKey(PrefsKeys::Coins));
}

TEST_F(HeadlessGameRunTest, AutopilotNeedsAHeadlessRun) {
  // Calls the shell directly since Run would add --headless. The raw wait status carries the exit
  // code in its second byte, so exit code 2 reads as 512.
  EXPECT_EQ(std::system(("'" OFFROAD_BINARY "' --autopilot >/dev/null 2>&1")), 2 << 8);
}

}  // namespace
