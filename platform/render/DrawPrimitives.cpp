#include "platform/render/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Where a ray from the rect's centre at `angle` (clockwise from up) leaves the rect.
SDL_FPoint EdgePoint(SDL_FRect d, float angle) {
  float dx = std::sin(angle), dy = -std::cos(angle);
  float hw = d.w / 2, hh = d.h / 2;
  float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
  float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {d.x + hw + dx * t, d.y + hh + dy * t};
}

int Column(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft: return 0;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter: return 1;
    default: return 2;
  }
}

int Row(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight: return 0;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight: return 1;
    default: return 2;
  }
}

}  // namespace

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SDL_Color ToSdlColor(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

void FillRectPx(SDL_Renderer* r, SDL_FRect dst, Color color) {
  if (color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  SDL_Color c = ToSdlColor(color);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(r, &dst);
}

void OutlineRectPx(SDL_Renderer* r, SDL_FRect d, Color color, float t) {
  t = std::max(1.0f, std::min(t, std::min(d.w, d.h) / 2));
  FillRectPx(r, {d.x, d.y, d.w, t}, color);
  FillRectPx(r, {d.x, d.y + d.h - t, d.w, t}, color);
  FillRectPx(r, {d.x, d.y + t, t, d.h - 2 * t}, color);
  FillRectPx(r, {d.x + d.w - t, d.y + t, t, d.h - 2 * t}, color);
}

void DrawTexturePx(SDL_Renderer* r, SDL_Texture* texture, const SDL_Rect* src, SDL_FRect dst, Color tint) {
  if (!texture || tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  SDL_Color c = ToSdlColor(tint);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyF(r, texture, src, &dst);
}

void DrawRadialFillPx(SDL_Renderer* r, SDL_Texture* texture, SDL_Rect src, int tw, int th, SDL_FRect d, float amount,
                      Color color) {
  amount = Clamp01(amount);
  if (amount <= 0 || color.a <= 0 || d.w <= 0 || d.h <= 0) return;
  SDL_Color c = ToSdlColor(color);
  auto vertex = [&](SDL_FPoint p) {
    SDL_Vertex v{p, c, {0, 0}};
    if (texture && tw > 0 && th > 0) {
      float u = (p.x - d.x) / d.w, w = (p.y - d.y) / d.h;
      v.tex_coord = {(static_cast<float>(src.x) + u * static_cast<float>(src.w)) / static_cast<float>(tw),
                     (static_cast<float>(src.y) + w * static_cast<float>(src.h)) / static_cast<float>(th)};
    }
    return v;
  };
  const int segments = std::max(2, static_cast<int>(std::ceil(amount * 96)));
  const float sweep = amount * 2 * std::numbers::pi_v<float>;
  SDL_Vertex centre = vertex({d.x + d.w / 2, d.y + d.h / 2});
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(static_cast<size_t>(segments) * 3);
  SDL_Vertex previous = vertex(EdgePoint(d, 0));
  for (int i = 1; i <= segments; ++i) {
    SDL_Vertex next = vertex(EdgePoint(d, sweep * static_cast<float>(i) / static_cast<float>(segments)));
    vertices.insert(vertices.end(), {centre, previous, next});
    previous = next;
  }
  if (texture) {  // the vertices carry the colour
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

void DrawTextPx(SDL_Renderer* r, TextCache& texts, const std::string& text, SDL_FRect box, int pixelSize, bool bold,
                TextAnchor alignment, Color color) {
  if (color.a <= 0) return;
  int wrap = std::max(1, static_cast<int>(std::lround(box.w)));
  TextImage image = texts.Get(text, pixelSize, bold, wrap, alignment);
  if (!image.texture) return;
  float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  float x = box.x + (box.w - w) * 0.5f * static_cast<float>(Column(alignment));
  float y = box.y + (box.h - h) * 0.5f * static_cast<float>(Row(alignment));
  DrawTexturePx(r, image.texture, nullptr, {std::round(x), std::round(y), w, h}, color);
}

}  // namespace engine
