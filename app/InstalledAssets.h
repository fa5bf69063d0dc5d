#pragma once
#include <filesystem>
#include <optional>

// The scenes and media of an installed game: <prefix>/share/offroad beside the running program's
// <prefix>/bin, found from where the program is, so an installed tree runs wherever it is moved
// or unpacked. Nothing when the program does not stand in such a tree (a build folder).
std::optional<std::filesystem::path> InstalledAssetsFolder();
