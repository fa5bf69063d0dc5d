#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's debug log: developer messages, one line each, to stderr (and, once a log file is
// open, to that file too, each line with its time and level). Tests install a capture to read
// what was written.
class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // While set, lines go to the sink instead of stderr.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void SetSink(Sink sink);

  // From now on also writes every line to `file` as "2026-12-31T18:25:01.250Z info: text",
  // beginning with `firstLine`; the file of the previous run is kept as "<file>.1" (the one
  // before it is dropped). Fails, with the reason, when the file cannot be opened (then only stderr).
  static Status OpenLogFile(const std::filesystem::path& file, std::string_view firstLine);
  static void CloseLogFile();
};

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every log line written while it lives; restores stderr output after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  size_t Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace engine
