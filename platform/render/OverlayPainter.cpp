#include "platform/render/OverlayPainter.h"

#include <cmath>

#include "platform/render/DrawPrimitives.h"
#include "platform/render/TextureCache.h"

namespace engine {
namespace {
SDL_FRect ToF(Rect r) { return {r.x, r.y, r.width, r.height}; }
}  // namespace

OverlayPainter::OverlayPainter(SDL_Renderer* renderer, TextureCache& textures, TextCache& texts, int width, int height)
    : renderer_(renderer), textures_(textures), texts_(texts), width_(width), height_(height) {}

void OverlayPainter::FillRect(Rect r, Color color) { FillRectPx(renderer_, ToF(r), color); }

void OverlayPainter::OutlineRect(Rect r, Color color, float thickness) {
  OutlineRectPx(renderer_, ToF(r), color, thickness);
}

void OverlayPainter::DrawText(const std::string& text, Rect r, float pixelSize, TextAnchor alignment, Color color,
                              bool bold) {
  DrawTextPx(renderer_, texts_, text, ToF(r), static_cast<int>(std::lround(pixelSize)), bold, alignment, color);
}

void OverlayPainter::DrawTexture(const TexturePtr& texture, Rect r, Color tint) {
  DrawTexturePx(renderer_, textures_.Get(texture), nullptr, ToF(r), tint);
}

void OverlayPainter::DrawSprite(const SpritePtr& sprite, Rect r, Color tint) {
  if (!sprite) return;
  SDL_Rect src{static_cast<int>(sprite->rect.x), static_cast<int>(sprite->rect.y), static_cast<int>(sprite->rect.width),
               static_cast<int>(sprite->rect.height)};
  bool whole = src.w <= 0 || src.h <= 0;
  DrawTexturePx(renderer_, textures_.Get(sprite->texture), whole ? nullptr : &src, ToF(r), tint);
}

}  // namespace engine
