#include "app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/AdsRuntime.h"
#include "app/FrameDrawer.h"
#include "app/GameSession.h"
#include "gameplay/Autopilot.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneFailure.h"
#include "platform/os/Os.h"
#include "platform/render/OffscreenRenderer.h"

namespace {

constexpr double kAutopilotDefaultSeconds = 600;

// A scene that cannot be played as written (a file it reads as it runs cannot be read, or a
// scene it loads is refused) ends the run: the reason is on the log already.
bool SceneFailed() {
  if (auto failure = engine::TakeSceneFailure()) {
    std::fprintf(stderr, "offroad: stopped, the scene cannot be played: %s\n", failure->c_str());
    return true;
  }
  return false;
}

// With --real-time, holds each frame back until its moment on the wall clock comes.
class WallClockPace {
 public:
  explicit WallClockPace(const CommandLine& cl) : on_(cl.realTime), dt_(cl.dt) {}
  void AfterFrame() {
    if (!on_) return;
    ++frames_;
    std::this_thread::sleep_until(start_ + std::chrono::duration<double>(dt_ * static_cast<double>(frames_)));
  }

 private:
  bool on_;
  double dt_;
  long frames_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The last frame drawn to --screenshot's file, when asked for; false when it could not be saved.
bool SaveAskedScreenshot(const CommandLine& cl, FrameDrawer& frames) {
  if (!cl.screenshot) return true;
  if (engine::Status saved = frames.SaveScreenshot(*cl.screenshot); !saved) {
    std::fprintf(stderr, "offroad: screenshot: %s\n", saved.error().c_str());
    return false;
  }
  return true;
}

void PrintDrawnFrames(const FrameDrawer& frames) {
  const std::string drawn = frames.Report();
  if (!drawn.empty()) std::printf("%s\n", drawn.c_str());
}

// Drives the level until one of its ends (or the time runs out), keeps the screenshot asked for,
// then reports: exit 0 on completion, 1 otherwise.
int RunAutopilot(const CommandLine& cl, engine::Engine& engine, FrameDrawer& frames) {
  engine::GameObject* driver = engine::GameObject::Create("Autopilot");
  engine::DontDestroyOnLoad(driver);
  engine::Ref<Autopilot> autopilot = driver->AddComponent<Autopilot>();
  const double seconds = cl.seconds > 0 ? cl.seconds : kAutopilotDefaultSeconds;
  const long count = std::max(1L, std::lround(seconds / cl.dt));
  WallClockPace pace(cl);
  for (long ran = 0; ran < count && !engine::Os::QuitRequested(); ++ran) {
    frames.Step();
    pace.AfterFrame();
    if (SceneFailed()) return 1;
    if (autopilot && autopilot->outcome()) break;
  }
  if (!SaveAskedScreenshot(cl, frames)) return 1;
  const bool ended = autopilot && autopilot->outcome();
  if (ended)
    std::printf("%s\n", autopilot->report().c_str());
  else
    std::printf("autopilot: the level did not end within %.2f s of game time\n", engine.time().gameTime);
  PrintDrawnFrames(frames);
  return ended && *autopilot->outcome() == Autopilot::Outcome::Complete ? 0 : 1;
}

}  // namespace

int RunHeadless(const CommandLine& cl) {
  // A run without a window is heard by nobody: its sound is mixed on SDL's silent driver, unless
  // the environment names one (SDL_AUDIODRIVER=disk records it).
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto started = GameSession::Start(cl, std::make_unique<engine::FixedStepClock>(cl.dt), nullptr);
  if (!started) {
    std::fprintf(stderr, "offroad: %s\n", started.error().c_str());
    return 1;
  }
  std::unique_ptr<GameSession> session = std::move(*started);
  session->ads().SetAutoClose(kHeadlessAutoCloseSeconds);
  engine::Engine& engine = session->engine();
  FrameDrawer frames(engine, cl.drawEveryFrame, cl.width, cl.height);
  if (!frames.error().empty()) {
    std::fprintf(stderr, "offroad: %s\n", frames.error().c_str());
    return 1;
  }
  if (SceneFailed()) return 1;  // the fonts, read as drawing starts
  if (cl.autopilot) return RunAutopilot(cl, engine, frames);
  long count = std::max(1L, std::lround(cl.seconds / cl.dt));
  long ran = 0;
  WallClockPace pace(cl);
  while (ran < count && !engine::Os::QuitRequested()) {
    frames.Step();
    pace.AfterFrame();
    if (SceneFailed()) return 1;
    ++ran;
  }
  if (!SaveAskedScreenshot(cl, frames)) return 1;
  std::printf("offroad: scene %s ran %ld frames (%.2f s of game time)\n", session->scene().c_str(), ran,
              engine.time().gameTime);
  PrintDrawnFrames(frames);
  return 0;
}
