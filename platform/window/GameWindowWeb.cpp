// GameWindow in the browser: the page's canvas with a WebGL 2 (OpenGL ES 3.0) context. The canvas
// fills the page and is drawn at the device's pixels; the game lays out for that size. The frames
// run on the browser's animation frames (emscripten's main loop), so Run hands control to the page
// and never returns. Touches are fingers, the mouse and keyboard work as on the desktop, and the
// page's visibility pauses and resumes the game (the page's script reports it, see WebPage.h).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputEvents.h"
#include "platform/os/Os.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/window/GameWindow.h"
#include "platform/window/WebPage.h"

namespace engine {

namespace {

struct PageCanvas {
  SDL_Window* window = nullptr;
  std::unique_ptr<GlContext> context;
  std::unique_ptr<Renderer> renderer;
  Engine* engine = nullptr;
  bool focused = true;
  long long frames = 0;
};

PageCanvas* running = nullptr;  // the window whose frames the page runs

// Mouse positions come in the page's CSS pixels; the game's screen is the canvas's device pixels.
SDL_Event ToDevicePixels(SDL_Event e, float scale) {
  auto scaled = [scale](Sint32 v) { return static_cast<Sint32>(std::lround(v * scale)); };
  if (e.type == SDL_MOUSEMOTION) {
    e.motion.x = scaled(e.motion.x);
    e.motion.y = scaled(e.motion.y);
  } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    e.button.x = scaled(e.button.x);
    e.button.y = scaled(e.button.y);
  }
  return e;
}

void SetPaused(PageCanvas& p, bool paused) {
  if (p.engine->applicationPaused() == paused) return;
  Debug::Log(paused ? "Application paused" : "Application resumed");
  if (paused) Input::ReleaseAll();
  p.engine->SetApplicationPaused(paused);
}

void SetFocused(PageCanvas& p, bool focused) {
  if (p.focused == focused) return;
  p.focused = focused;
  Debug::Log(focused ? "Application focus gained" : "Application focus lost");
  if (!focused) Input::ReleaseAll();
  p.engine->SetApplicationFocus(focused);
}

// The canvas follows the page's size at the device's pixel ratio.
void FitCanvas() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int w = static_cast<int>(std::lround(cssWidth * ratio)), h = static_cast<int>(std::lround(cssHeight * ratio));
  int now = 0, nowHeight = 0;
  emscripten_get_canvas_element_size("#canvas", &now, &nowHeight);
  if (w > 0 && h > 0 && (w != now || h != nowHeight)) emscripten_set_canvas_element_size("#canvas", w, h);
}

void Frame(void* arg) {
  auto& p = *static_cast<PageCanvas*>(arg);
  FitCanvas();
  int drawWidth = 0, drawHeight = 0;
  emscripten_get_canvas_element_size("#canvas", &drawWidth, &drawHeight);
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const float scale = cssWidth > 0 ? static_cast<float>(drawWidth / cssWidth) : 1.0f;

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(p, true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocused(p, false);
      continue;
    }
    FeedSdlInputEvent(ToDevicePixels(e, scale), drawWidth, drawHeight);
  }
  if (Os::QuitRequested()) {
    // A page cannot close itself: the game stops and the page says so.
    Debug::Log("Window closed");
    emscripten_cancel_main_loop();
    WebPage::Stopped();
    return;
  }
  if (p.engine->applicationPaused() || drawWidth <= 0 || drawHeight <= 0) return;
  Canvas::SetScreenSize(drawWidth, drawHeight);
  p.engine->Step();
  ++p.frames;
  WebPage::FrameShown(p.frames);
}

}  // namespace

struct GameWindow::Parts : PageCanvas {};

GameWindow::GameWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
GameWindow::~GameWindow() {
  if (running == parts_.get()) running = nullptr;
  if (parts_->context) parts_->context->MakeCurrent();
  parts_->renderer.reset();
  parts_->context.reset();
  if (parts_->window) SDL_DestroyWindow(parts_->window);
  SDL_Quit();
}

GameWindow::Opened GameWindow::Open(const Options& options) {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is a finger, not also a mouse click
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {nullptr, Failure::NoDisplay, SDL_GetError()};
  OpenSdlInputDevices();
  auto parts = std::make_unique<Parts>();
  const unsigned glFlags = PrepareGlWindowAttributes();
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const int width = cssWidth > 0 ? static_cast<int>(cssWidth) : options.width;
  const int height = cssHeight > 0 ? static_cast<int>(cssHeight) : options.height;
  parts->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_SHOWN | glFlags);
  if (!parts->window) return {nullptr, Failure::NoDisplay, SDL_GetError()};
  // SDL sized the canvas itself; the page's style sizes it again, at the device's pixels.
  EM_ASM({
    const c = document.getElementById("canvas");
    c.style.width = "";
    c.style.height = "";
  });
  FitCanvas();
  Result<std::unique_ptr<GlContext>> context = CreateWindowGlContext(parts->window);
  if (!context) return {nullptr, Failure::NoDrawing, context.error()};
  parts->context = std::move(*context);
  parts->renderer = std::make_unique<Renderer>();
  if (!parts->renderer->error().empty()) return {nullptr, Failure::NoDrawing, parts->renderer->error()};
  return {std::unique_ptr<GameWindow>(new GameWindow(std::move(parts))), Failure::None, {}};
}

std::string GameWindow::driver() const { return "emscripten"; }

int GameWindow::width() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  return w;
}

int GameWindow::height() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  return h;
}

void GameWindow::DrawFrame() {
  Parts& p = *parts_;
  p.context->MakeCurrent();
  p.context->BindFramebuffer();
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  p.renderer->DrawFrame(w, h);
  p.context->Present();
}

void GameWindow::Run(Engine& engine) {
  parts_->engine = &engine;
  running = parts_.get();
  WebPage::OnVisibility([](bool hidden) {
    if (running) SetPaused(*running, hidden);
  });
  // The browser calls Frame at each animation frame; main returns to the page here, leaving the
  // game's objects in place.
  emscripten_set_main_loop_arg(&Frame, static_cast<PageCanvas*>(parts_.get()), 0, true);
}

}  // namespace engine
