#include "app/WindowRunner.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/GameSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/os/Os.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// SDL falls back to drivers that show nothing when there is no display; the
// window mode takes those only when asked for by name.
bool IsInvisibleDriver(const char* driver) {
  if (!driver) return true;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || std::strcmp(asked, driver) != 0;
}

int NoDisplay(const char* why) {
  std::fprintf(stderr,
               "offroad: no display is available for the game window (%s).\n"
               "Set DISPLAY (or WAYLAND_DISPLAY) to a running display, or run with --headless.\n",
               why);
  return kExitNoDisplay;
}

class Window {
 public:
  ~Window() {
    if (context) context->MakeCurrent();
    renderer.reset();
    context.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  std::unique_ptr<engine::GlContext> context;
  std::unique_ptr<engine::Renderer> renderer;
};

// The app's life cycle, from window events: hidden or minimised pauses the
// game, shown or restored resumes it; focus follows keyboard focus.
class Lifecycle {
 public:
  explicit Lifecycle(engine::Engine& e) : engine_(e) {}
  bool paused() const { return engine_.applicationPaused(); }

  void Pause() {
    if (paused()) return;
    engine::Debug::Log("Application paused");
    engine::Input::ReleaseAll();
    engine_.SetApplicationPaused(true);
  }
  void Resume() {
    if (!paused()) return;
    engine::Debug::Log("Application resumed");
    engine_.SetApplicationPaused(false);
  }
  void Focus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    engine::Debug::Log(focused ? "Application focus gained" : "Application focus lost");
    if (!focused) engine::Input::ReleaseAll();
    engine_.SetApplicationFocus(focused);
  }

 private:
  engine::Engine& engine_;
  bool focused_ = true;
};

// Returns false when the app should quit.
bool HandleEvent(const SDL_Event& e, Lifecycle& life, SDL_Window* window) {
  if (e.type == SDL_QUIT) return false;
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_CLOSE: return false;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: life.Pause(); break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
        if (!(SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN))) life.Resume();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: life.Focus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: life.Focus(false); break;
      default: break;
    }
    return true;
  }
  // Ctrl+Q closes the desktop game like its window's close button.
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_Q && (e.key.keysym.mod & KMOD_CTRL)) return false;
  if (e.type == SDL_APP_WILLENTERBACKGROUND) life.Pause();
  if (e.type == SDL_APP_DIDENTERFOREGROUND) life.Resume();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  engine::FeedSdlInputEvent(e, w, h);
  return true;
}

}  // namespace

int RunWindow(const CommandLine& cl) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoDisplay(SDL_GetError());
  engine::OpenSdlInputDevices();
  Window w;
  if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) return NoDisplay("no windowing system found");

  const unsigned glFlags = engine::PrepareGlWindowAttributes();
  w.window = SDL_CreateWindow("offroad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cl.width, cl.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | glFlags);
  if (!w.window) return NoDisplay(SDL_GetError());
  std::string glError;
  w.context = engine::CreateWindowGlContext(w.window, glError);
  if (w.context) {
    w.renderer = std::make_unique<engine::Renderer>();
    glError = w.renderer->error();
  }
  if (!glError.empty()) {
    std::fprintf(stderr, "offroad: cannot draw into the window: %s\n", glError.c_str());
    return 1;
  }

  // Making the renderer may hide and show the window again: those are not the player's doing.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);

  std::string error;
  auto session = GameSession::Start(cl, std::make_unique<engine::RealClock>(), error);
  if (!session) {
    std::fprintf(stderr, "offroad: %s\n", error.c_str());
    return 1;
  }
  engine::Engine& engine = session->engine();
  const std::string& scene = session->scene();
  // Store links from house ads open in the desktop's browser.
  engine::Os::SetUrlMode(engine::Os::UrlMode::Launch);
  engine.SetSubsystem(engine::FrameSlot::Draw, "renderer", {.run = [&] {
                        w.context->MakeCurrent();
                        w.context->BindFramebuffer();
                        w.renderer->DrawFrame(w.context->width(), w.context->height());
                        w.context->Present();
                      }});
  Lifecycle life(engine);
  engine::Debug::Log("Window open: scene " + scene + " on the " + SDL_GetCurrentVideoDriver() + " display");

  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  bool running = true;
  while (running) {
    SDL_Event e;
    // While paused nothing runs: wait for the window to come back.
    if (life.paused() && SDL_WaitEventTimeout(&e, 100)) running = HandleEvent(e, life, w.window);
    while (running && SDL_PollEvent(&e)) running = HandleEvent(e, life, w.window);
    running = running && !engine::Os::QuitRequested();
    if (!running || life.paused()) {
      nextFrame = Clock::now();
      continue;
    }
    if (w.context->width() > 0 && w.context->height() > 0)
      engine::Canvas::SetScreenSize(w.context->width(), w.context->height());
    engine.Step();
    // Caps the frame rate where vsync is not available (or not honoured).
    nextFrame += frameTime;
    auto now = Clock::now();
    if (nextFrame > now)
      std::this_thread::sleep_until(nextFrame);
    else if (now - nextFrame > frameTime * 4)
      nextFrame = now;
  }
  engine::Debug::Log("Window closed");
  return 0;
}
