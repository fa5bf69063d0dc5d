/*
 * Runs the crash writer as a child process and reads the counters it sends from its stdout through
 * a pipe. WaitForReport takes one report and LastReported drains the rest; both keep the newest in
 * last_. The destructor kills and reaps a child that has not been waited for.
 */
#include "tests/platform/store/WriterProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

WriterProcess::WriterProcess(const std::filesystem::path& file, const std::string& mode,
                             const std::string& key, long frames, const WriterSettings& settings) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // The argument texts are built before the fork, so the child only has to rewire its stdout and
  // exec.
  const std::string frameText = std::to_string(frames);
  const std::string syncText = settings.fullSync ? "full" : "normal";
  const std::string checkpointText = std::to_string(settings.checkpointEvery);
  const std::string blobText = std::to_string(settings.blobBytes);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execl(STORE_CRASH_WRITER, STORE_CRASH_WRITER, file.c_str(), mode.c_str(), key.c_str(), frameText.c_str(),
          syncText.c_str(), checkpointText.c_str(), blobText.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent held this write end, the pipe would never report its end and LastReported
  // would block forever.
  close(fds[1]);
  reports_ = fds[0];
}

WriterProcess::~WriterProcess() {
  if (pid_ > 0 && !waited_) {
    Kill();
    Wait();
  }
  if (reports_ >= 0) close(reports_);
}

void WriterProcess::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

std::optional<int> WriterProcess::Wait() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return std::nullopt;
  waited_ = true;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

bool WriterProcess::WaitForReport() {
  std::int32_t value = 0;
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(reports_, reinterpret_cast<char*>(&value) + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  last_ = value;
  return true;
}

std::optional<std::int32_t> WriterProcess::LastReported() {
  std::optional<std::int32_t> last = last_;
  std::int32_t buffer[256];
  std::size_t carry = 0;  // bytes of a report split across reads
  char* bytes = reinterpret_cast<char*>(buffer);
  for (;;) {
    const ssize_t got = read(reports_, bytes + carry, sizeof buffer - carry);
    if (got <= 0) break;
    const std::size_t total = carry + static_cast<std::size_t>(got);
    // After 10 bytes, whole is 2, the newest value is buffer[1], and the 2 bytes left over move to
    // the front for the next read to complete.
    const std::size_t whole = total / sizeof(std::int32_t);
    if (whole > 0) last_ = last = buffer[whole - 1];
    carry = total % sizeof(std::int32_t);
    for (std::size_t i = 0; i < carry; ++i) bytes[i] = bytes[whole * sizeof(std::int32_t) + i];
  }
  return last;
}
