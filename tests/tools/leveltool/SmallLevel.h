#pragma once
// A small level that a test writes, changes and feeds to the level tool.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace leveltool_test {

// An S-shaped road over a 200 m forest map, with two checkpoints.
inline nlohmann::json SmallLevel() {
  return nlohmann::json::parse(R"({
    "name": "Test Track",
    "theme": "forest",
    "seed": 7,
    "timeLimit": 60,
    "terrain": {"sizeX": 200, "sizeZ": 200, "resolution": 129, "heightScale": 40},
    "route": [
      {"x": 30, "z": 30, "y": 10, "width": 10},
      {"x": 100, "z": 50, "y": 12},
      {"x": 150, "z": 110, "y": 14},
      {"x": 120, "z": 170, "y": 13}
    ],
    "checkpoints": [{"at": 60}, {"at": 140}]
  })");
}

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("leveltool-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

  std::filesystem::path Write(const std::string& name, const nlohmann::json& level) const {
    const auto file = path_ / name;
    std::ofstream(file) << level.dump(1);
    return file;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace leveltool_test
