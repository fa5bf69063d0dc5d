/*
 * Follows Linux's link to the running executable and climbs two folders, so /opt/x/bin/offroad
 * gives /opt/x/share/offroad, accepted only if it holds a scenes folder.
 */
#include "app/InstalledAssets.h"

#include <system_error>

std::optional<std::filesystem::path> InstalledAssetsFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  const std::filesystem::path assets = program.parent_path().parent_path() / "share" / "offroad";
  if (!std::filesystem::is_directory(assets / "scenes", error)) return std::nullopt;
  return assets;
}
