/*
 * Forwards each drawing call to the pixel-level primitives, adding the shared batch and, where
 * needed, the texture or text cache. It holds only references, so the batch and caches must
 * outlive it.
 */
#include "platform/render/OverlayPainter.h"

#include <cmath>

#include "platform/render/DrawPrimitives.h"
#include "platform/render/TextureCache.h"

namespace engine {
OverlayPainter::OverlayPainter(UiBatch& batch, TextureCache& textures, TextCache& texts, int width,
                               int height)
    : batch_(batch), textures_(textures), texts_(texts), width_(width), height_(height) {}

void OverlayPainter::FillRect(Rect r, Color color) { FillRectPx(batch_, r, color); }

void OverlayPainter::OutlineRect(Rect r, Color color, float thickness) {
  OutlineRectPx(batch_, r, color, thickness);
}

void OverlayPainter::DrawText(const std::string& text, Rect r, float pixelSize, TextAnchor alignment,
                              Color color, bool bold) {
  // Text is set at whole pixel sizes, so 17.5 becomes 18.
  DrawTextPx(batch_, texts_, text, r, static_cast<int>(std::lround(pixelSize)), bold, alignment, color);
}

void OverlayPainter::DrawTexture(const TexturePtr& texture, Rect r, Color tint) {
  // The null source rectangle selects the whole texture.
  DrawTexturePx(batch_, textures_.Get(texture), nullptr, r, tint);
}

void OverlayPainter::DrawSprite(const SpritePtr& sprite, Rect r, Color tint) {
  if (!sprite) return;
  // The source is cut to whole texels: a width of 32.7 becomes 32. A width or height under 1
  // becomes 0, and the whole texture is drawn instead.
  const Rect src{std::floor(sprite->rect.x), std::floor(sprite->rect.y), std::floor(sprite->rect.width),
                 std::floor(sprite->rect.height)};
  bool whole = src.width <= 0 || src.height <= 0;
  DrawTexturePx(batch_, textures_.Get(sprite->texture), whole ? nullptr : &src, r, tint);
}

}  // namespace engine
