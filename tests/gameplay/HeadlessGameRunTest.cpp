#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "menu/PrefsKeys.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/PlayerStore.h"

namespace {

namespace fs = std::filesystem;

class HeadlessGameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    dir_ = fs::temp_directory_path() / ("offroad-headless-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game binary with `arguments` (and `environment` before it); returns its exit code.
  int Run(const std::string& environment, const std::string& arguments) {
    std::string command = environment + " '" OFFROAD_BINARY "' --headless --assets '" OFFROAD_SOURCE_DIR
                          "/assets' " + arguments + " >'" + (dir_ / "out.txt").string() + "' 2>'" +
                          (dir_ / "err.txt").string() + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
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
    while (std::getline(lines, line))
      if (line.rfind("ads sdk: ", 0) != 0) rest += line + "\n";
    return rest;
  }

  fs::path dir_;
};

TEST_F(HeadlessGameRunTest, PlaysTheStoredLevelFromTheDataFolder) {
  const fs::path data = dir_ / "data";
  fs::create_directories(data);
  engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->SetInt(PrefsKeys::Level, 12);

  ASSERT_EQ(Run("", "--scene Game --data-dir '" + data.string() + "' --seconds 0.1"), 0) << Read("err.txt");
  EXPECT_EQ(Read("out.txt"), "offroad: scene Game ran 6 frames (0.10 s of game time)\n");
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
  EXPECT_EQ(engine::KeyValueStore::Open(data / engine::kPlayerStoreFileName)->GetInt(PrefsKeys::Level), 12);
}

TEST_F(HeadlessGameRunTest, WithoutDataDirTheEnvironmentNamesTheFolder) {
  const fs::path data = dir_ / "from-env";
  ASSERT_EQ(Run("OFFROAD_DATA_DIR='" + data.string() + "'", "--scene Game --seconds 0.05"), 0) << Read("err.txt");
  EXPECT_TRUE(fs::exists(data / engine::kPlayerStoreFileName));
  EXPECT_EQ(ErrorsBesidesTheAdsRecord(), "");
}

}  // namespace
