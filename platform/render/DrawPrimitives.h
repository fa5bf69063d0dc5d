#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiBatch.h"
#include "platform/ui/Graphics.h"

namespace engine {

// Drawing in output pixels (origin top left), shared by the UI and the overlays.

Color Multiply(Color a, Color b);

void FillRectPx(UiBatch& b, Rect dst, Color color);
void OutlineRectPx(UiBatch& b, Rect dst, Color color, float thickness);
// `src` in texture pixels; null for the whole texture.
void DrawTexturePx(UiBatch& b, const GlTexture& texture, const Rect* src, Rect dst, Color tint);
// The same turned `degrees` clockwise on screen about the rect's centre.
void DrawTurnedTexturePx(UiBatch& b, const GlTexture& texture, const Rect* src, Rect dst, float degrees,
                         Color tint);
// The part of the rect swept clockwise from twelve o'clock through `amount` of a turn;
// with a texture (and its source rect) it shows that part of the texture, else plain colour.
void DrawRadialFillPx(UiBatch& b, const GlTexture& texture, Rect src, Rect dst, float amount, Color color);
void DrawTextPx(UiBatch& b, TextCache& texts, const std::string& text, Rect box, int pixelSize, bool bold,
                TextAnchor alignment, Color color);

}  // namespace engine
