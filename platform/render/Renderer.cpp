#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/render/DrawPrimitives.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Overlays.h"
#include "platform/render/UiGraphicPainter.h"
#include "platform/render/WorldRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace engine {

Renderer::Renderer(std::filesystem::path fontFolder)
    : texts_(std::move(fontFolder)), world_(std::make_unique<WorldRenderer>(textures_)) {
  if (Status ui = ui_.Init(); !ui) {
    error_ = ui.error();
    return;
  }
  if (Status world = world_->Init(); !world) error_ = world.error();
}

// Defaulted here because unique_ptr needs the complete WorldRenderer to delete it.
Renderer::~Renderer() = default;

void Renderer::DrawFrame(int w, int h) { DrawFrameInto(w, h, {0, 0, w, h}); }

void Renderer::DrawFrameInto(int w, int h, const Viewport& into) {
  if (!error_.empty() || w <= 0 || h <= 0 || into.width <= 0 || into.height <= 0) return;
  if (w != Canvas::screenWidth() || h != Canvas::screenHeight()) Canvas::SetScreenSize(w, h);
  // Clears (the world's sky among them) ignore the viewport: the scissor keeps them inside it.
  const bool boxed = into.x != 0 || into.y != 0 || into.width != w || into.height != h;
  if (boxed) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(into.x, into.y, into.width, into.height);
  }
  glViewport(into.x, into.y, into.width, into.height);
  const auto clearViewport = [] {
    glDepthMask(GL_TRUE);
    glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };

  // The world at the render scale into a target of its own, scaled up into the viewport; the UI
  // after it at the full size.
  const float scale = WorldRenderScale();
  const int scaledWidth = std::max(1, int(std::lround(float(into.width) * scale)));
  const int scaledHeight = std::max(1, int(std::lround(float(into.height) * scale)));
  GLint screen = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  if (scale < 1 && (scaledWidth < into.width || scaledHeight < into.height) && scaled_.Bind(scaledWidth, scaledHeight)) {
    if (boxed) glDisable(GL_SCISSOR_TEST);
    const bool drawn = world_->Draw(w, h);
    if (boxed) glEnable(GL_SCISSOR_TEST);
    if (drawn) {
      // The scaled world covers every pixel of the viewport and nothing after it reads depth, so
      // the screen is not cleared: without a GPU a clear of its colour and depth costs about as
      // much as half the scaling pass at 2400 x 1080. Invalidating it instead lets a tiling GPU
      // skip loading what it held.
      scaled_.DrawInto(GLuint(screen), into.x, into.y, into.width, into.height, !boxed);
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
      glViewport(into.x, into.y, into.width, into.height);
      clearViewport();
    }
  } else {
    // (A target that could not be made may have left no framebuffer bound.)
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
    glViewport(into.x, into.y, into.width, into.height);
    clearViewport();
    world_->Draw(w, h);
  }

  ui_.Begin(w, h);
  for (const UiElement& element : UiInput::DrawOrder()) PaintUiGraphic(ui_, textures_, texts_, element, h);
  OverlayPainter painter(ui_, textures_, texts_, w, h);
  Overlays::DrawAll(painter);
  ui_.Flush();

  if (boxed) glDisable(GL_SCISSOR_TEST);
  texts_.EndFrame();
  textures_.Prune();
}

}  // namespace engine
