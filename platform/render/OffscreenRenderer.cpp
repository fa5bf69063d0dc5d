/*
 * Draws frames without a window and reads them back or saves them as PNG. The constructor makes
 * the GL context and then the renderer; if either fails, error_ says why and renderer_ stays null,
 * which the drawing methods check. Each draw makes the context current and binds its framebuffer
 * first, since other GL work may have changed both.
 */
#include "platform/render/OffscreenRenderer.h"

#include <GLES3/gl3.h>

#include "platform/image/PngEncoder.h"

namespace engine {
namespace {
// At four bytes a pixel the largest frame takes 256 MiB.
constexpr int kMaxFrameSide = 8192;
}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height, std::filesystem::path fontFolder)
    : width_(width), height_(height) {
  if (width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) {
    error_ = "bad frame size " + std::to_string(width) + "x" + std::to_string(height);
    return;
  }
  Result<std::unique_ptr<GlContext>> context = CreateOffscreenGlContext(width, height);
  if (!context) {
    error_ = context.error();
    return;
  }
  context_ = std::move(*context);
  // Needs the context made above, because the renderer sets up its GL objects as it is
  // constructed.
  renderer_ = std::make_unique<Renderer>(std::move(fontFolder));
  if (!renderer_->error().empty()) {
    // Copied before the reset destroys the renderer that holds the text.
    error_ = renderer_->error();
    renderer_.reset();
  }
}

OffscreenRenderer::~OffscreenRenderer() {
  // The context is null when the constructor gave up early.
  if (context_) context_->MakeCurrent();
  renderer_.reset();  // its GL objects go while their context is current
}

void OffscreenRenderer::DrawFrame() {
  if (!renderer_) return;
  context_->MakeCurrent();
  context_->BindFramebuffer();
  renderer_->DrawFrame(width_, height_);
  // Waits until the GL has carried out the commands; otherwise a timing would cover little more
  // than issuing them.
  glFinish();
}

Texture OffscreenRenderer::RenderFrame() {
  if (!renderer_) return {};
  context_->MakeCurrent();
  context_->BindFramebuffer();
  renderer_->DrawFrame(width_, height_);
  return context_->ReadPixels();
}

Texture OffscreenRenderer::RenderFrameInto(int layoutWidth, int layoutHeight,
                                           const Renderer::Viewport& into) {
  if (!renderer_) return {};
  context_->MakeCurrent();
  context_->BindFramebuffer();
  renderer_->DrawFrameInto(layoutWidth, layoutHeight, into);
  return context_->ReadPixels();
}

Status SavePng(const Texture& pixels, const std::filesystem::path& file) {
  Status saved = SavePngFile(pixels, file);
  if (!saved) return Fail(saved.error().empty() ? "cannot write " + file.string() : saved.error());
  return {};
}

Status SaveScreenshot(const std::filesystem::path& file, int width, int height) {
  OffscreenRenderer offscreen(width, height);
  if (!offscreen.error().empty()) return Fail(offscreen.error());
  Texture frame = offscreen.RenderFrame();
  if (frame.Empty()) return Fail("cannot read the frame back");
  return SavePng(frame, file);
}

}  // namespace engine
