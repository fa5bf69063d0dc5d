#pragma once
#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The player's data folder, first match wins:
//   1. `explicitFolder` (the runner's --data-dir);
//   2. $OFFROAD_DATA_DIR;
//   3. $XDG_DATA_HOME/offroad (only when that is an absolute path);
//   4. $HOME/.local/share/offroad.
// Empty variables count as unset. Nothing when none applies.
std::optional<std::filesystem::path> PlayerDataDirectory(
    const std::optional<std::filesystem::path>& explicitFolder, const EnvironmentLookup& environment);
// The same, reading the process environment.
std::optional<std::filesystem::path> PlayerDataDirectory(
    const std::optional<std::filesystem::path>& explicitFolder);

}  // namespace engine
