#pragma once
// Runs the real program in tests: child processes with their output in a log file, and a
// private Xvfb display driven with xdotool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/PollUntil.h"
#include "tests/support/TempFolder.h"

namespace program_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An ads settings file (assets/ads/simulated.json) under which no advert ever fills, on either
// network, so nothing full-screen stands between a test's clicks and the game.
constexpr const char* kAdsNeverFill = R"({
  "seed": 1,
  "initialization_seconds": 0.1,
  "reward_countdown_seconds": 5,
  "formats": {
    "banner": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2]},
    "interstitial": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "rewarded": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2]},
    "rewarded_interstitial": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0},
    "app_open": {"fill_rate": 0, "load_latency_seconds": [0.1, 0.2], "present_failure_rate": 0}
  },
  "second_network": {"fill_rate": 0}
})";

// A child process, killed and reaped if it still runs when the object goes (a test that fails
// part-way leaves no game behind writing into its removed folder).
struct Child {
  pid_t pid = -1;

  Child() = default;
  Child(Child&& other) noexcept : pid(std::exchange(other.pid, -1)) {}
  Child& operator=(Child&& other) noexcept {
    if (this != &other) {
      Kill();
      pid = std::exchange(other.pid, -1);
    }
    return *this;
  }
  ~Child() { Kill(); }

 private:
  void Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

// Starts a program with stdout and stderr going to `log`; `env` entries "NAME=value" are
// set, entries "NAME" are removed.
inline Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const fs::path& log) {
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    for (const std::string& e : env) {
      auto eq = e.find('=');
      if (eq == std::string::npos)
        ::unsetenv(e.c_str());
      else
        ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
    }
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
      ::dup2(::fileno(out), 1);
      ::dup2(::fileno(out), 2);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return c;
}

// The exit code, or -1 when the child did not end in time (it is then killed).
inline int WaitExit(Child& c, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(c.pid, &status, WNOHANG) == c.pid) {
      c.pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(20ms);
  }
  ::kill(c.pid, SIGKILL);
  ::waitpid(c.pid, nullptr, 0);
  c.pid = -1;
  return -1;
}

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool WaitForText(const fs::path& log, const std::string& text, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    if (ReadFile(log).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// What a shell command writes to its standard output, or nothing when it fails.
inline std::optional<std::string> CommandOutput(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return out;
}

inline bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The environment of the game in a window on `display`. The X11 and D-Bus libraries that SDL
// loads keep allocations until the process ends, which a sanitizer build's leak check would
// report as the game's; the leak check stays on for every test that runs without a window.
inline std::vector<std::string> WindowEnvironment(const std::string& display) {
  return {"DISPLAY=" + display, "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
}

class XvfbDisplay {
 public:
  XvfbDisplay() {
    int n = 100 + ::getpid() % 800;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      ++n;
    name_ = ":" + std::to_string(n);
    server_ =
        Spawn({"Xvfb", name_, "-screen", "0", "1600x900x24", "-nolisten", "tcp"}, {}, folder_ / "xvfb.log");
    PollUntil([&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); });
  }
  ~XvfbDisplay() {
    if (server_.pid > 0) {
      ::kill(server_.pid, SIGTERM);
      WaitExit(server_, 5s);
    }
  }
  const std::string& name() const { return name_; }
  // Runs xdotool against this display; true when it succeeded.
  bool Xdotool(const std::string& args) const {
    return std::system(("DISPLAY=" + name_ + " timeout 10 xdotool " + args + " >/dev/null 2>&1").c_str()) ==
           0;
  }

 private:
  TempFolder folder_{"xvfb"};
  std::string name_;
  Child server_;
};

// Minimises the game's window. Without a window manager (as on the test's own display) minimising
// does nothing; unmapping is what a minimise does to the window, so that follows in any case (a
// minimised window is unmapped already).
inline void MinimiseGame(const XvfbDisplay& display) {
  display.Xdotool("search --name offroad windowminimize");
  display.Xdotool("search --name offroad windowunmap --sync");
}

}  // namespace program_test
