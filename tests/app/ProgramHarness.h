#pragma once
// Runs the real program in tests: child processes with their output in a log file, and a
// private Xvfb display driven with xdotool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

struct Child {
  pid_t pid = -1;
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

inline bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

inline fs::path TempPath(const std::string& what) {
  return fs::temp_directory_path() / ("offroad-" + what + "-" + std::to_string(::getpid()));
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
        Spawn({"Xvfb", name_, "-screen", "0", "1600x900x24", "-nolisten", "tcp"}, {}, TempPath("xvfb.log"));
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(20ms);
  }
  ~XvfbDisplay() {
    if (server_.pid > 0) {
      ::kill(server_.pid, SIGTERM);
      WaitExit(server_, 5s);
    }
    fs::remove(TempPath("xvfb.log"));
  }
  const std::string& name() const { return name_; }
  // Runs xdotool against this display; true when it succeeded.
  bool Xdotool(const std::string& args) const {
    return std::system(("DISPLAY=" + name_ + " timeout 10 xdotool " + args + " >/dev/null 2>&1").c_str()) ==
           0;
  }

 private:
  std::string name_;
  Child server_;
};

// Minimises the game's window. Without a window manager minimising may do nothing; unmapping is
// what a minimise does to the window, so that follows when the game has not paused.
inline void MinimiseGame(const XvfbDisplay& display, const fs::path& log) {
  display.Xdotool("search --name offroad windowminimize");
  if (!WaitForText(log, "Application paused", 1500ms))
    display.Xdotool("search --name offroad windowunmap --sync");
}

}  // namespace program_test
