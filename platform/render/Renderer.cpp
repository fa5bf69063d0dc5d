#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include "platform/render/DrawPrimitives.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/Overlays.h"
#include "platform/render/UiGraphicPainter.h"
#include "platform/render/WorldRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"

namespace engine {

Renderer::Renderer(std::filesystem::path fontFolder)
    : texts_(std::move(fontFolder)), world_(std::make_unique<WorldRenderer>(textures_)) {
  if (!ui_.Init(error_)) return;
  world_->Init(error_);
}

Renderer::~Renderer() = default;

void Renderer::DrawFrame(int w, int h) {
  if (!error_.empty() || w <= 0 || h <= 0) return;
  if (w != Canvas::screenWidth() || h != Canvas::screenHeight()) Canvas::SetScreenSize(w, h);
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  world_->Draw(w, h);

  ui_.Begin(w, h);
  for (const UiElement& element : UiInput::DrawOrder()) PaintUiGraphic(ui_, textures_, texts_, element, h);
  OverlayPainter painter(ui_, textures_, texts_, w, h);
  Overlays::DrawAll(painter);
  ui_.Flush();

  texts_.EndFrame();
  textures_.Prune();
}

}  // namespace engine
