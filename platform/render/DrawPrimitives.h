#pragma once
#include <SDL.h>

#include <string>

#include "platform/core/Math.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Graphics.h"

namespace engine {

// Drawing in output pixels (origin top left), shared by the UI and the overlays.

Color Multiply(Color a, Color b);
SDL_Color ToSdlColor(Color c);

void FillRectPx(SDL_Renderer* r, SDL_FRect dst, Color color);
void OutlineRectPx(SDL_Renderer* r, SDL_FRect dst, Color color, float thickness);
// `src` in texture pixels; null for the whole texture.
void DrawTexturePx(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, SDL_FRect dst, Color tint);
// The part of the rect swept clockwise from twelve o'clock through `amount` of a turn;
// with a texture (and its source rect) it shows that part of the texture, else plain colour.
void DrawRadialFillPx(SDL_Renderer* r, SDL_Texture* texture, SDL_Rect src, int textureWidth, int textureHeight,
                      SDL_FRect dst, float amount, Color color);
void DrawTextPx(SDL_Renderer* r, TextCache& texts, const std::string& text, SDL_FRect box, int pixelSize, bool bold,
                TextAnchor alignment, Color color);

}  // namespace engine
