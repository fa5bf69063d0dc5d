#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// A fresh folder of its own under the system's temp folder ("offroad-WHAT-PID.scratch-XXXXXX"),
// removed with everything in it when the object goes: at the end of a test, and also when an
// assertion fails and returns early. Every test and bench that needs scratch files makes them in one.
//
// A process that is killed runs no destructor. So the first folder a process makes also removes
// the folders of this form that processes no longer running left behind (only this user's).
class TempFolder {
 public:
  explicit TempFolder(std::string_view what = "test") {
    static const bool swept = (RemoveLeftovers(), true);
    (void)swept;
    std::string pattern =
        (std::filesystem::temp_directory_path() /
         ("offroad-" + std::string(what) + "-" + std::to_string(::getpid()) + std::string(kMark) + "XXXXXX"))
            .string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a folder " + pattern + ": " + std::strerror(errno));
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  static constexpr std::string_view kMark = ".scratch-";

  // The process id in a name "offroad-WHAT-PID.scratch-XXXXXX", or 0 when the name is not of that form.
  static pid_t OwnerOf(std::string_view name) {
    const std::size_t mark = name.rfind(kMark);
    if (!name.starts_with("offroad-") || mark == std::string_view::npos ||
        mark + kMark.size() + 6 != name.size())
      return 0;
    const std::size_t dash = name.rfind('-', mark);
    if (dash == std::string_view::npos || dash < 8 || dash + 1 == mark) return 0;
    pid_t pid = 0;
    for (const char c : name.substr(dash + 1, mark - dash - 1)) {
      if (c < '0' || c > '9' || pid > 100'000'000) return 0;
      pid = pid * 10 + (c - '0');
    }
    return pid;
  }

  static void RemoveLeftovers() {
    std::error_code error;
    try {
      for (const auto& entry :
           std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error)) {
        const pid_t pid = OwnerOf(entry.path().filename().string());
        struct stat info {};
        if (pid <= 0 || pid == ::getpid() || ::lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
          continue;
        if (::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path(), error);
      }
    } catch (const std::filesystem::filesystem_error&) {
      // The temp folder changed under the walk: what is left goes with a later process's walk.
    }
  }

  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
