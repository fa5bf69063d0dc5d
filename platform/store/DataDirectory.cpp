/*
 * Picks the player's data folder by trying each source in turn and returning the first that gives
 * a usable path. It only builds the path and neither creates nor checks the folder.
 */
#include "platform/store/DataDirectory.h"

#include <cstdlib>

namespace engine {

std::optional<std::filesystem::path> PlayerDataDirectory(
    const std::optional<std::filesystem::path>& explicitFolder, const EnvironmentLookup& environment) {
  if (explicitFolder && !explicitFolder->empty()) return *explicitFolder;
  auto variable = [&](const char* name) -> std::optional<std::filesystem::path> {
    const char* value = environment(name);
    if (!value || !*value) return std::nullopt;
    return std::filesystem::path(value);
  };
  if (auto folder = variable("OFFROAD_DATA_DIR")) return *folder;
  // A relative value falls through to HOME: XDG_DATA_HOME=data with HOME=/home/player gives
  // /home/player/.local/share/offroad.
  if (auto dataHome = variable("XDG_DATA_HOME"); dataHome && dataHome->is_absolute())
    return *dataHome / "offroad";
  if (auto home = variable("HOME")) return *home / ".local" / "share" / "offroad";
  return std::nullopt;
}

std::optional<std::filesystem::path> PlayerDataDirectory(
    const std::optional<std::filesystem::path>& explicitFolder) {
  return PlayerDataDirectory(explicitFolder, [](const char* name) { return std::getenv(name); });
}

}  // namespace engine
