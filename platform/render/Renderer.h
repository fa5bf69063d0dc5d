#pragma once
#include <SDL.h>

#include <filesystem>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"

namespace engine {

// Draws the UI of the loaded scenes onto an SDL renderer (a window's or an
// offscreen surface's): the canvases back to front as UiInput::DrawOrder gives
// them, then the overlays (see Overlays.h). It does not present the frame.
//
// Each frame is laid out for the renderer's output size: DrawFrame tells the
// canvases that size (Canvas::SetScreenSize), so pointer positions map onto
// what was drawn.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* target, std::filesystem::path fontFolder = DefaultFontFolder());
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void DrawFrame();

  bool fontsReady() const { return texts_.fontsReady(); }
  const TextCache& texts() const { return texts_; }
  const TextureCache& textures() const { return textures_; }

 private:
  SDL_Renderer* target_;
  TextureCache textures_;
  TextCache texts_;
  // Behind everything, where no canvas draws.
  static constexpr Color kClearColor{0.07f, 0.08f, 0.1f, 1};
};

}  // namespace engine
