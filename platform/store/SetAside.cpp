#include "platform/store/SetAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

std::string Timestamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // The link itself is examined, not its target, so a dangling symlink still counts as taken. A
  // path that cannot be examined counts as absent.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.native() + suffix);
}

bool NameFree(const std::filesystem::path& candidate) {
  if (Exists(candidate)) return false;
  // A leftover sidecar under the candidate name would be paired with the moved database, so those
  // names must be free as well.
  for (const char* sidecar : kSidecars)
    if (Exists(WithSuffix(candidate, sidecar))) return false;
  return true;
}

// Renames without ever replacing an existing file, even one created by another process meanwhile.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // The file system cannot rename without replacing: a hard link fails on an existing name.
  if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str()) == 0 ? 0 : errno;
  // No hard links either (the browser's in-memory files, where no other process shares the
  // folder): the name was found free just before, so a plain rename.
  if (errno == EPERM || errno == ENOSYS || errno == EOPNOTSUPP)
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  return errno;
}

}  // namespace

Result<std::filesystem::path> SetAside(const std::filesystem::path& file, std::chrono::system_clock::time_point when) {
  const std::string base = file.native() + ".broken-" + Timestamp(when);
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::filesystem::path target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (!NameFree(target)) continue;
    const int error = RenameNoReplace(file, target);
    if (error == EEXIST) continue;
    if (error != 0) return Fail(std::strerror(error));
    for (const char* sidecar : kSidecars)
      if (Exists(WithSuffix(file, sidecar)))
        RenameNoReplace(WithSuffix(file, sidecar), WithSuffix(target, sidecar));
    return target;
  }
  return Fail("no free name to move it to");
}

}  // namespace engine
