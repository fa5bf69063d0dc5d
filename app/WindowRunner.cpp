#include "app/WindowRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/SceneFailureNotice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/os/Os.h"
#include "platform/window/GameWindow.h"

int RunWindow(const CommandLine& cl) {
  auto opened = engine::GameWindow::Open({cl.width, cl.height, "offroad", cl.phone});
  if (opened.failure == engine::GameWindow::Failure::NoDisplay) {
    std::fprintf(stderr,
                 "offroad: no display is available for the game window (%s).\n"
                 "Set DISPLAY (or WAYLAND_DISPLAY) to a running display, or run with --headless.\n",
                 opened.error.c_str());
    return kExitNoDisplay;
  }
  if (!opened.window) {
    std::fprintf(stderr, "offroad: cannot draw into the window: %s\n", opened.error.c_str());
    return 1;
  }
  engine::GameWindow& window = *opened.window;

  auto started = GameSession::Start(cl, std::make_unique<engine::RealClock>(), &window);
  if (!started) {
    std::fprintf(stderr, "offroad: %s\n", started.error().c_str());
    return 1;
  }
  std::unique_ptr<GameSession> session = std::move(*started);
  engine::Engine& engine = session->engine();
  // Store links from house ads open in the desktop's browser.
  engine::Os::SetUrlMode(engine::Os::UrlMode::Launch);
  // On the heap, like everything the run keeps: in the browser Run hands the frames to the page and
  // this function's stack is unwound without its destructors, its memory reused.
  auto failureNotice = std::make_unique<SceneFailureNotice>();
  failureNotice->AttachTo(engine);
  std::string shown = "Window open: scene " + session->scene() + " on the " + window.driver() + " display";
  if (cl.phone)
    shown += " as a 2400x1080 phone screen in a " + std::to_string(window.width()) + "x" +
             std::to_string(window.height()) + " window";
  engine::Debug::Log(shown);
  window.Run(engine);
  engine::Debug::Log("Window closed");
  return failureNotice->failed() ? 1 : 0;
}
