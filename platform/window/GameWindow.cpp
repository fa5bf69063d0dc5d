#include "platform/window/GameWindow.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/PhoneScreen.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/input/SdlPhoneInput.h"
#include "platform/os/Os.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// SDL falls back to drivers that show nothing when there is no display; the
// window takes those only when asked for by name.
bool IsInvisibleDriver(const char* driver) {
  if (!driver) return true;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return !asked || std::strcmp(asked, driver) != 0;
}

// The app's life cycle, from window events: hidden or minimised pauses the
// game, shown or restored resumes it; focus follows keyboard focus.
class Lifecycle {
 public:
  explicit Lifecycle(Engine& e) : engine_(e) {}
  bool paused() const { return engine_.applicationPaused(); }

  void Pause() {
    if (paused()) return;
    Debug::Log("Application paused");
    Input::ReleaseAll();
    engine_.SetApplicationPaused(true);
  }
  void Resume() {
    if (!paused()) return;
    Debug::Log("Application resumed");
    engine_.SetApplicationPaused(false);
  }
  void Focus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    Debug::Log(focused ? "Application focus gained" : "Application focus lost");
    if (!focused) Input::ReleaseAll();
    engine_.SetApplicationFocus(focused);
  }

 private:
  Engine& engine_;
  bool focused_ = true;
};

// The size the window opens at: the one asked for, or as a phone the phone's screen fitted to
// the first display's usable area.
void ChooseWindowSize(const GameWindow::Options& options, int& width, int& height) {
  width = options.width;
  height = options.height;
  if (!options.phone) return;
  SDL_Rect desktop{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = {0, 0, 0, 0};
  const WindowSize fit = PhoneWindowSize(desktop.w, desktop.h);
  width = fit.width;
  height = fit.height;
}

// Returns false when the app should quit.
bool HandleEvent(const SDL_Event& e, Lifecycle& life, SDL_Window* window, bool phone) {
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
  if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_Q && (e.key.keysym.mod & KMOD_CTRL))
    return false;
  if (e.type == SDL_APP_WILLENTERBACKGROUND) life.Pause();
  if (e.type == SDL_APP_DIDENTERFOREGROUND) life.Resume();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (phone)
    FeedSdlPhoneInputEvent(e, w, h);
  else
    FeedSdlInputEvent(e, w, h);
  return true;
}

// The letterbox (origin top left) as the renderer's viewport (origin bottom left), in whole
// pixels.
Renderer::Viewport ViewportOf(const Letterbox& box, int framebufferHeight) {
  const int x = static_cast<int>(std::lround(box.x)), y = static_cast<int>(std::lround(box.y));
  const int w = static_cast<int>(std::lround(box.width)), h = static_cast<int>(std::lround(box.height));
  return {x, framebufferHeight - y - h, w, h};
}

}  // namespace

struct GameWindow::Parts {
  ~Parts() {
    if (context) context->MakeCurrent();
    renderer.reset();
    context.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  bool phone = false;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<Renderer> renderer;
};

GameWindow::GameWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
GameWindow::~GameWindow() = default;

GameWindow::Opened GameWindow::Open(const Options& options) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {nullptr, Failure::NoDisplay, SDL_GetError()};
  OpenSdlInputDevices();
  auto parts = std::make_unique<Parts>();  // from here on, its end quits SDL
  parts->phone = options.phone;
  if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()))
    return {nullptr, Failure::NoDisplay, "no windowing system found"};

  // The context's attributes and flags are the renderer's; the window only carries them.
  const unsigned glFlags = PrepareGlWindowAttributes();
  int width = 0, height = 0;
  ChooseWindowSize(options, width, height);
  parts->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | glFlags);
  if (!parts->window) return {nullptr, Failure::NoDisplay, SDL_GetError()};
  Result<std::unique_ptr<GlContext>> context = CreateWindowGlContext(parts->window);
  if (!context) return {nullptr, Failure::NoDrawing, context.error()};
  parts->context = std::move(*context);
  parts->renderer = std::make_unique<Renderer>();
  if (!parts->renderer->error().empty()) return {nullptr, Failure::NoDrawing, parts->renderer->error()};

  // Making the context may hide and show the window again: those are not the player's doing.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  return {std::unique_ptr<GameWindow>(new GameWindow(std::move(parts))), Failure::None, {}};
}

std::string GameWindow::driver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

int GameWindow::width() const {
  int w = 0;
  SDL_GetWindowSize(parts_->window, &w, nullptr);
  return w;
}

int GameWindow::height() const {
  int h = 0;
  SDL_GetWindowSize(parts_->window, nullptr, &h);
  return h;
}

void GameWindow::DrawFrame() {
  Parts& p = *parts_;
  p.context->MakeCurrent();
  p.context->BindFramebuffer();
  const int w = p.context->width(), h = p.context->height();
  if (p.phone) {
    const Letterbox box = FitPhoneScreen(static_cast<float>(w), static_cast<float>(h));
    p.renderer->DrawFrameInto(PhoneScreen::kWidth, PhoneScreen::kHeight, ViewportOf(box, h));
  } else {
    p.renderer->DrawFrame(w, h);
  }
  p.context->Present();
}

void GameWindow::Run(Engine& engine) {
  // The phone's tilt starts level, in the engine that reads it.
  if (parts_->phone) StartSdlPhoneInput();
  Lifecycle life(engine);
  using Clock = std::chrono::steady_clock;
  auto nextFrame = Clock::now();
  const auto frameTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  bool running = true;
  while (running) {
    SDL_Event e;
    // While paused nothing runs: wait for the window to come back.
    if (life.paused() && SDL_WaitEventTimeout(&e, 100))
      running = HandleEvent(e, life, parts_->window, parts_->phone);
    while (running && SDL_PollEvent(&e)) running = HandleEvent(e, life, parts_->window, parts_->phone);
    running = running && !Os::QuitRequested();
    if (!running || life.paused()) {
      nextFrame = Clock::now();
      continue;
    }
    // The frame's scripts lay out and read touches for the screen the frame is drawn for.
    if (parts_->phone)
      Canvas::SetScreenSize(PhoneScreen::kWidth, PhoneScreen::kHeight);
    else if (parts_->context->width() > 0 && parts_->context->height() > 0)
      Canvas::SetScreenSize(parts_->context->width(), parts_->context->height());
    engine.Step();
    // Caps the frame rate where vsync is not available (or not honoured).
    nextFrame += frameTime;
    auto now = Clock::now();
    if (nextFrame > now)
      std::this_thread::sleep_until(nextFrame);
    else if (now - nextFrame > frameTime * 4)
      nextFrame = now;
  }
}

}  // namespace engine
