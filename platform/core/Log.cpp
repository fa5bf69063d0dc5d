/*
 * Sends each message to the log file, if one is open, and then to the installed sink or, without
 * one, to stderr. A single mutex guards the file pointer and the sink and is held for a whole
 * write, so messages from different threads do not mix. LogCapture takes the sink's place during
 * its lifetime and keeps the messages in memory for searching.
 */
#include "platform/core/Log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace engine {
namespace {

std::mutex gMutex;
Debug::Sink gSink;
std::FILE* gFile = nullptr;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// The time now in UTC to the millisecond: 2026-12-31T18:25:01.250Z.
std::string TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  // The date and time take 19 characters, so the suffix starts at text + 19, over the terminator,
  // and the 24 characters fit the buffer.
  std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(millis));
  return text;
}

// Caller holds gMutex. Flushed line by line, so a crash keeps what led to it.
void WriteToFile(LogLevel level, std::string_view message) {
  if (!gFile) return;
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(gFile, "%s %s: %.*s\n", TimeStamp().c_str(), LevelName(level), static_cast<int>(message.size()),
               message.data());
  std::fflush(gFile);
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(gMutex);
  WriteToFile(level, message);
  // The sink runs with gMutex held and must not log or change the sink itself: the mutex is not
  // recursive.
  if (gSink) {
    gSink(level, message);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

Status Debug::OpenLogFile(const std::filesystem::path& file, std::string_view firstLine) {
  std::lock_guard lock(gMutex);
  if (gFile) std::fclose(gFile);
  // Stays null if the open below fails, which turns file output off while the sink or stderr still
  // gets messages.
  gFile = nullptr;
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) {
    std::filesystem::path previous = file;
    // Appends to the whole name: "game.log" becomes "game.log.1".
    previous += ".1";
    std::filesystem::rename(file, previous, ignored);  // replaces the run before; a failure only costs it
  }
  gFile = std::fopen(file.c_str(), "w");
  if (!gFile) return Fail("cannot write the log file " + file.string() + ": " + std::strerror(errno));
  // Written directly because Write would lock gMutex again; the line therefore reaches only the
  // file.
  WriteToFile(LogLevel::Info, firstLine);
  return {};
}

void Debug::CloseLogFile() {
  std::lock_guard lock(gMutex);
  if (gFile) std::fclose(gFile);
  gFile = nullptr;
}

void Debug::SetSink(Sink sink) {
  std::lock_guard lock(gMutex);
  gSink = std::move(sink);
}

LogCapture::LogCapture() {
  Debug::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

// Removes the sink before lines_ is destroyed, since the sink points to this object. An earlier
// sink is not restored.
LogCapture::~LogCapture() { Debug::SetSink(nullptr); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: "ab" in "ab ab" adds one.
size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
