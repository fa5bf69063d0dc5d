#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Texture.h"

namespace engine {

class TextureCache;
class TextCache;
class UiBatch;

// Simple drawing for code that paints over the UI (advert cards, banners).
// Coordinates are output pixels with the origin at the top left, the same
// pixels that UiInput and Input report pointer positions in.
class OverlayPainter {
 public:
  OverlayPainter(UiBatch& batch, TextureCache& textures, TextCache& texts, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels per canvas unit (the reference canvas is 720 units tall).
  float scale() const { return static_cast<float>(height_) / 720.0f; }

  void FillRect(Rect r, Color color);
  void OutlineRect(Rect r, Color color, float thickness = 1);
  // `pixelSize` is the font size in pixels; the text wraps at the rect's width.
  void DrawText(const std::string& text, Rect r, float pixelSize, TextAnchor alignment, Color color,
                bool bold = false);
  // The whole texture stretched over `r`, multiplied by `tint`.
  void DrawTexture(const TexturePtr& texture, Rect r, Color tint = Color::White());
  void DrawSprite(const SpritePtr& sprite, Rect r, Color tint = Color::White());

 private:
  UiBatch& batch_;
  TextureCache& textures_;
  TextCache& texts_;
  int width_, height_;
};

}  // namespace engine
