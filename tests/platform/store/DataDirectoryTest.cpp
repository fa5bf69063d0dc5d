/*
 * Runs PlayerDataDirectory over a table of flags and environments and compares each answer with
 * the expected folder. The lookup handed in reads the row's own map, so the machine's real
 * variables have no say.
 */
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

struct Case {
  const char* name;
  std::optional<std::filesystem::path> explicitFolder;
  std::map<std::string, std::string> environment;
  std::optional<std::filesystem::path> expected;
};

TEST(PlayerDataDirectoryTest, PicksTheFirstSourceThatApplies) {
  // The order is flag, OFFROAD_DATA_DIR, XDG_DATA_HOME, HOME. An empty value counts as unset and a
  // relative XDG_DATA_HOME is passed over: "xdg" with HOME /home/p gives the folder under /home/p.
  const Case cases[] = {
      {"flag wins", "/flag", {{"OFFROAD_DATA_DIR", "/env"}, {"HOME", "/home/p"}}, "/flag"},
      {"variable", std::nullopt, {{"OFFROAD_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}}, "/env"},
      {"empty flag", "", {{"OFFROAD_DATA_DIR", "/env"}}, "/env"},
      {"xdg", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/offroad"},
      {"relative xdg",
       std::nullopt,
       {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/p"}},
       "/home/p/.local/share/offroad"},
      {"empty values",
       std::nullopt,
       {{"OFFROAD_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
       "/h/.local/share/offroad"},
      {"nothing", std::nullopt, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    // Null for a missing name, as getenv gives, but a pointer to "" for a variable set to nothing,
    // so the rows cover both.
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(PlayerDataDirectory(c.explicitFolder, lookup), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace engine
