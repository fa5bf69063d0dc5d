/*
 * Sends every message through Debug::Write, which hands it to the installed sink or else prints it
 * to stderr. One mutex guards both the sink and the output, and LogCapture works by installing a
 * sink that stores each line.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex gMutex;
Debug::Sink gSink;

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
  if (gSink) {
    // The sink runs with gMutex held, so it must not log or call SetSink itself: the mutex is not
    // recursive.
    gSink(level, message);
    return;
  }
  // A string_view need not end in a zero byte, hence the explicit length.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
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

// The sink holds `this`, so it must be gone before lines_ is.
LogCapture::~LogCapture() { Debug::SetSink(nullptr); }

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts matching lines, not occurrences: "a a" adds 1 for "a".
size_t LogCapture::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
