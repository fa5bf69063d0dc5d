#pragma once
#include <memory>
#include "platform/core/Result.h"
#include "platform/ui/Texture.h"

struct SDL_Window;

namespace engine {

// An OpenGL ES 3 context to draw into, from a window or with no display at all.
class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual void MakeCurrent() = 0;
  // Binds the framebuffer frames are drawn into.
  virtual void BindFramebuffer() = 0;
  // The framebuffer's size in pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Shows the drawn frame (a window's buffer swap; nothing offscreen).
  virtual void Present() = 0;
  // The drawn frame's pixels, RGBA8, rows top to bottom; empty on failure.
  Texture ReadPixels();
};

// Asks SDL for an ES 3.0 context with a depth buffer on the next window made. Call after
// SDL_Init and before SDL_CreateWindow; the window needs the returned flags.
unsigned PrepareGlWindowAttributes();
// The context of a window made with those flags, or why it cannot be made.
Result<std::unique_ptr<GlContext>> CreateWindowGlContext(SDL_Window* window);

// A context on EGL's surfaceless platform (Mesa) drawing into a framebuffer object of the
// given size: no display, no window system, no environment variable needed.
Result<std::unique_ptr<GlContext>> CreateOffscreenGlContext(int width, int height);

}  // namespace engine
