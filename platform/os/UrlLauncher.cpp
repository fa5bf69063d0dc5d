#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"
#include "platform/os/UrlLauncher.h"

extern char** environ;

namespace engine {

// Starts the opener without a shell and reaps it on a thread of its own, so the frame
// never waits for it and no zombie stays behind.
bool LaunchUrlOpener(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Debug::LogError("Os: cannot start " + arguments[0] + ": " + std::strerror(rc));
    return false;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
