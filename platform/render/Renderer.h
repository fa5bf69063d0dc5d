#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/render/ScaledTarget.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiBatch.h"

namespace engine {

class WorldRenderer;

// Draws a frame of the loaded scenes with OpenGL ES 3 into the current context's bound
// framebuffer: the world through the main camera (when a scene has one), then the UI
// canvases back to front as UiInput::DrawOrder gives them, then the overlays (see
// Overlays.h). It does not present the frame. Make it, use it and drop it with its
// context current.
//
// The world is drawn at WorldRenderScale() of the viewport's size and scaled up into it.
//
// Each frame is laid out for the output size: DrawFrame tells the canvases that size
// (Canvas::SetScreenSize), so pointer positions map onto what was drawn.
class Renderer {
 public:
  explicit Renderer(std::filesystem::path fontFolder = DefaultFontFolder());
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Empty when the shaders built; else why not (and DrawFrame draws nothing).
  const std::string& error() const { return error_; }
  void DrawFrame(int width, int height);
  // A part of the bound framebuffer in pixels, origin bottom left (as glViewport takes it).
  struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Lays the frame out for a screen of width x height pixels and draws it scaled into
  // `into`; the rest of the framebuffer is cleared to black. A phone's screen in a desktop
  // window is drawn so: laid out as on the phone, shown at the window's size.
  void DrawFrameInto(int width, int height, const Viewport& into);

  bool fontsReady() const { return texts_.fontsReady(); }
  const TextCache& texts() const { return texts_; }
  const TextureCache& textures() const { return textures_; }
  const WorldRenderer& world() const { return *world_; }
  int uiDrawCalls() const { return ui_.drawCalls(); }

 private:
  std::string error_;
  TextureCache textures_;
  TextCache texts_;
  UiBatch ui_;
  std::unique_ptr<WorldRenderer> world_;
  ScaledTarget scaled_;  // the world's, below full scale (see RenderScale.h)
  // Behind everything, where no camera and no canvas draws.
  static constexpr Color kClearColor{0.07f, 0.08f, 0.1f, 1};
};

}  // namespace engine
