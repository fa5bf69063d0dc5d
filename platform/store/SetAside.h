#pragma once
#include <chrono>
#include <filesystem>

#include "platform/core/Result.h"

namespace engine {

// Renames a broken file (or a folder in its place) to "<name>.broken-YYYYMMDD-HHMMSS" in UTC, with
// "-2", "-3", ... added when that name is taken, and moves its SQLite sidecar files (-wal, -shm,
// -journal) along under the new name so they stay paired. Never overwrites and never deletes.
// Gives where the file went, or why it could not be moved.
Result<std::filesystem::path> SetAside(const std::filesystem::path& file, std::chrono::system_clock::time_point when);

}  // namespace engine
