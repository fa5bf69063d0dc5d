#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Result.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Texture.h"

namespace engine {

// Renders frames with no window: an EGL surfaceless context drawing into a framebuffer
// object, the same GL path the window takes. Needs no display and no video driver.
class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height, std::filesystem::path fontFolder = DefaultFontFolder());
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Empty when the context and renderer were made; else why not.
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Renderer* renderer() { return renderer_.get(); }

  // Draws a frame and returns its pixels (RGBA8, rows top to bottom); empty on failure.
  Texture RenderFrame();
  // The same, laid out for a screen of layoutWidth x layoutHeight and drawn scaled into a part
  // of the frame (Renderer::DrawFrameInto), as a phone's screen in a desktop window.
  Texture RenderFrameInto(int layoutWidth, int layoutHeight, const Renderer::Viewport& into);
  // Draws a frame and waits for it, without reading it back (for timing).
  void DrawFrame();

 private:
  int width_, height_;
  std::string error_;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<Renderer> renderer_;
};

// Writes the pixels as a PNG file.
Status SavePng(const Texture& pixels, const std::filesystem::path& file);

// Renders one frame of the loaded scenes at the given size into a PNG file.
Status SaveScreenshot(const std::filesystem::path& file, int width, int height);

}  // namespace engine
