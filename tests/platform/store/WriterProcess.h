#pragma once
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// How the crash writer writes beyond its commit mode.
struct WriterSettings {
  bool fullSync = false;
  long checkpointEvery = 0;  // frames between flushes (checkpoints); 0: never
  long blobBytes = 0;        // size of the large value written each frame; 0: none
};

// A running store_crash_writer whose reports arrive through a pipe.
class WriterProcess {
 public:
  WriterProcess(const std::filesystem::path& file, const std::string& mode, const std::string& key,
                long frames, const WriterSettings& settings = {});
  ~WriterProcess();
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  void Kill();
  // Waits for the exit; the exit code, or nothing when it was killed.
  std::optional<int> Wait();
  // Blocks until the writer has reported its first frame; false when it ended before.
  bool WaitForReport();
  // Reads every report until the writer's end of the pipe closes; the last value reported, if any.
  std::optional<std::int32_t> LastReported();

 private:
  pid_t pid_ = -1;
  int reports_ = -1;
  bool waited_ = false;
  std::optional<std::int32_t> last_;
};
