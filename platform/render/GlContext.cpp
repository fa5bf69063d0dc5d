/*
 * Provides the OpenGL ES 3 context that drawing goes to: one on an SDL window, or one without a
 * window that draws into its own framebuffer through EGL. Both sit behind GlContext, so ReadPixels
 * serves either by way of BindFramebuffer and the size methods. For a window,
 * PrepareGlWindowAttributes must run before the window is created, with its result among the
 * window's flags, and CreateWindowGlContext after. Either factory leaves the new context current
 * when it succeeds.
 */
#include "platform/render/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>

namespace engine {

// The context must already be current, as this only binds its framebuffer, and leaves it bound. A
// zero size or a GL error gives back an empty texture, since the size and pixels are filled in
// only after the read.
Texture GlContext::ReadPixels() {
  Texture out;
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return out;
  BindFramebuffer();
  std::vector<std::uint8_t> rows(std::size_t(w) * std::size_t(h) * 4);
  // Rows must be packed tightly to match the buffer: at an alignment of 8, a row 3 pixels wide
  // would take 16 bytes instead of 12 and the read would run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  if (glGetError() != GL_NO_ERROR) return out;
  // GL's rows run bottom to top.
  out.width = w;
  out.height = h;
  out.pixels.resize(rows.size());
  const std::size_t stride = std::size_t(w) * 4;
  // Copies the rows in reverse: with h = 3, output row 0 comes from GL's row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(out.pixels.data() + std::size_t(y) * stride, rows.data() + std::size_t(h - 1 - y) * stride,
                stride);
  return out;
}

namespace {

// Owns the GL context but not the window, which has to outlive it.
class WindowContext : public GlContext {
 public:
  WindowContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
  ~WindowContext() override { SDL_GL_DeleteContext(context_); }
  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
  void BindFramebuffer() override { glBindFramebuffer(GL_FRAMEBUFFER, 0); }
  int width() const override {
    // Asked afresh on each call, so a resize is followed. The drawable size is in pixels, which on
    // a high-density display can exceed the window's size.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
  }
  int height() const override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
  }
  void Present() override { SDL_GL_SwapWindow(window_); }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

class OffscreenContext : public GlContext {
 public:
  // Also runs after Open has failed part way, hence the checks for what was never made. GL objects
  // can be deleted only with their context current, and the context is released before it is
  // destroyed because EGL puts off destroying a current one.
  ~OffscreenContext() override {
    if (display_ == EGL_NO_DISPLAY) return;
    if (context_ != EGL_NO_CONTEXT) {
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
      if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
      GLuint buffers[] = {colour_, depth_};
      glDeleteRenderbuffers(2, buffers);
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display_, context_);
    }
    // The display is shared by every context of the process; eglTerminate would pull it
    // from under the others.
  }

  // Any failed step just returns its error; CreateOffscreenGlContext then drops the object and the
  // destructor clears up what had been made.
  Status Open(int width, int height) {
    width_ = width;
    height_ = height;
    // An extension's function, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return Fail("EGL has no eglGetPlatformDisplayEXT");
    // The default display (EGL_DEFAULT_DISPLAY, a null native display: not a pointer type everywhere).
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);
    if (display_ == EGL_NO_DISPLAY) return Fail("no EGL surfaceless display (Mesa's EGL is needed)");
    if (!eglInitialize(display_, nullptr, nullptr)) return Fail("cannot initialise the EGL display");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return Fail("EGL cannot bind OpenGL ES");
    // No pbuffer is ever made, but EGL looks for window support unless a surface type is named,
    // and a surfaceless display has no windows to offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count == 0)
      return Fail("no EGL configuration for OpenGL ES 3");
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttribs);
    if (context_ == EGL_NO_CONTEXT) return Fail("cannot make an OpenGL ES 3 context");
    // The GL calls below need a current context.
    MakeCurrent();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      return Fail("the offscreen framebuffer of " + std::to_string(width) + "x" +
                             std::to_string(height) + " is incomplete");
    return {};
  }

  // Without a surface there is no default framebuffer to draw to, so BindFramebuffer binds the one
  // made in Open.
  void MakeCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }
  void BindFramebuffer() override { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
  int width() const override { return width_; }
  int height() const override { return height_; }
  // There is nothing to swap; the flush only sends the queued commands on, without waiting for
  // them to finish.
  void Present() override { glFlush(); }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace

// SDL applies these attributes to windows and contexts made afterwards, so setting them later has
// no effect on an existing window.
unsigned PrepareGlWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  return SDL_WINDOW_OPENGL;
}

Result<std::unique_ptr<GlContext>> CreateWindowGlContext(SDL_Window* window) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail(std::string("cannot make an OpenGL ES 3 context for the window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(1);  // vsync where the display offers it; the runner paces frames anyway
  return std::unique_ptr<GlContext>(std::make_unique<WindowContext>(window, context));
}

Result<std::unique_ptr<GlContext>> CreateOffscreenGlContext(int width, int height) {
  auto context = std::make_unique<OffscreenContext>();
  if (Status opened = context->Open(width, height); !opened) return Fail(opened.error());
  return std::unique_ptr<GlContext>(std::move(context));
}

}  // namespace engine
