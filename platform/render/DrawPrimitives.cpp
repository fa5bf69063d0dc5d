/*
 * Turns filled and outlined rects, textures, radial wedges and text into quads and triangles for a
 * UiBatch, with y growing downwards. Outlines are built from FillRectPx and text ends in
 * DrawTexturePx, so the checks for empty or invisible input there cover them too. Texture id 0 is
 * passed for plain colour. Nothing is kept here between calls.
 */
#include "platform/render/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

struct Point {
  float x, y;
};

// Where a ray from the rect's centre at `angle` (clockwise from up) leaves the rect.
Point EdgePoint(Rect d, float angle) {
  // Angle 0 gives (0, -1), straight up, and a quarter turn gives (1, 0), to the right.
  float dx = std::sin(angle), dy = -std::cos(angle);
  float hw = d.width / 2, hh = d.height / 2;
  // Distances along the ray to the side edges and to the top or bottom; the nearer one is where it
  // leaves. A ray parallel to an edge pair gets a huge distance instead of a division by zero: in
  // a 100x40 rect, angle 0 gives tx = 1e30 and ty = 20, the middle of the top edge.
  float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
  float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
  float t = std::min(tx, ty);
  return {d.x + hw + dx * t, d.y + hh + dy * t};
}

// The result counts halves of the spare width to put left of the text; DrawTextPx multiplies by
// it. Row does the same for the height.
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

void FillRectPx(UiBatch& b, Rect d, Color color) {
  if (color.a <= 0 || d.width <= 0 || d.height <= 0) return;
  b.Quad(0, d.x, d.y, d.width, d.height, 0, 0, 1, 1, color);
}

void OutlineRectPx(UiBatch& b, Rect d, Color color, float t) {
  // At most half the shorter side, so facing strips don't overlap, but never under one pixel. A
  // 10x6 rect asked for 5 gets 3, which leaves the side strips no height, and FillRectPx drops
  // them.
  t = std::max(1.0f, std::min(t, std::min(d.width, d.height) / 2));
  FillRectPx(b, {d.x, d.y, d.width, t}, color);
  FillRectPx(b, {d.x, d.y + d.height - t, d.width, t}, color);
  // The sides fit between the top and bottom strips, so corners aren't covered twice, which would
  // show in a translucent colour.
  FillRectPx(b, {d.x, d.y + t, t, d.height - 2 * t}, color);
  FillRectPx(b, {d.x + d.width - t, d.y + t, t, d.height - 2 * t}, color);
}

void DrawTexturePx(UiBatch& b, const GlTexture& texture, const Rect* src, Rect d, Color tint) {
  if (!texture.id || tint.a <= 0 || d.width <= 0 || d.height <= 0) return;
  const float tw = float(texture.width), th = float(texture.height);
  const Rect s = src ? *src : Rect{0, 0, tw, th};
  // Source pixels become fractions of the texture: x 32 in one 128 wide is u 0.25.
  b.Quad(texture.id, d.x, d.y, d.width, d.height, s.x / tw, s.y / th, (s.x + s.width) / tw,
         (s.y + s.height) / th, tint);
}

void DrawTurnedTexturePx(UiBatch& b, const GlTexture& texture, const Rect* src, Rect d, float degrees,
                         Color tint) {
  if (tint.a <= 0 || d.width <= 0 || d.height <= 0) return;
  // Unlike DrawTexturePx, a missing texture doesn't end the call: a size of 1x1 keeps the
  // divisions below valid and the turned rect is drawn with id 0.
  const float tw = texture.id ? float(texture.width) : 1, th = texture.id ? float(texture.height) : 1;
  const Rect s = src ? *src : Rect{0, 0, tw, th};
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(radians), sn = std::sin(radians);
  const float cx = d.x + d.width / 2, cy = d.y + d.height / 2;
  const std::uint8_t r = ToByte(tint.r), g = ToByte(tint.g), bl = ToByte(tint.b), a = ToByte(tint.a);
  // Screen y grows downwards, so this turn is clockwise as seen.
  auto corner = [&](float fx, float fy) {
    // Only the position is turned; the texture coordinates keep the unturned corner, so the
    // picture turns with the rect. At 90 degrees the top right corner's offset (w/2, -h/2) becomes
    // (h/2, w/2), the lower right.
    const float dx = (fx - 0.5f) * d.width, dy = (fy - 0.5f) * d.height;
    return UiVertex{cx + dx * c - dy * sn, cy + dx * sn + dy * c, (s.x + fx * s.width) / tw,
                    (s.y + fy * s.height) / th, r, g, bl, a};
  };
  const UiVertex tl = corner(0, 0), tr = corner(1, 0), br = corner(1, 1), bottomLeft = corner(0, 1);
  const UiVertex vertices[] = {tl, tr, br, tl, br, bottomLeft};
  b.Triangles(texture.id, vertices, 6);
}

void DrawRadialFillPx(UiBatch& b, const GlTexture& texture, Rect src, Rect d, float amount, Color color) {
  amount = Clamp01(amount);
  if (amount <= 0 || color.a <= 0 || d.width <= 0 || d.height <= 0) return;
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), bl = ToByte(color.b), a = ToByte(color.a);
  const bool textured = texture.id && texture.width > 0 && texture.height > 0;
  auto vertex = [&](Point p) {
    UiVertex v{p.x, p.y, 0, 0, r, g, bl, a};
    // A point takes the texel at its own place in the rect, so a growing amount uncovers a still
    // picture rather than stretching it.
    if (textured) {
      float u = (p.x - d.x) / d.width, w = (p.y - d.y) / d.height;
      v.u = (src.x + u * src.width) / float(texture.width);
      v.v = (src.y + w * src.height) / float(texture.height);
    }
    return v;
  };
  // A whole turn has 96 slices; a quarter has 24, and so 72 vertices.
  const int segments = std::max(2, static_cast<int>(std::ceil(amount * 96)));
  const float sweep = amount * 2 * std::numbers::pi_v<float>;
  const UiVertex centre = vertex({d.x + d.width / 2, d.y + d.height / 2});
  std::vector<UiVertex> vertices;
  vertices.reserve(static_cast<size_t>(segments) * 3);
  UiVertex previous = vertex(EdgePoint(d, 0));
  for (int i = 1; i <= segments; ++i) {
    // Each angle is worked out from `i` rather than added up, so rounding errors don't gather.
    UiVertex next = vertex(EdgePoint(d, sweep * static_cast<float>(i) / static_cast<float>(segments)));
    vertices.insert(vertices.end(), {centre, previous, next});
    previous = next;
  }
  b.Triangles(textured ? texture.id : 0, vertices.data(), vertices.size());
}

void DrawTextPx(UiBatch& b, TextCache& texts, const std::string& text, Rect box, int pixelSize, bool bold,
                TextAnchor alignment, Color color) {
  if (color.a <= 0) return;
  int wrap = std::max(1, static_cast<int>(std::lround(box.width)));
  GlTexture image = texts.Get(text, pixelSize, bold, wrap, alignment);
  if (!image.id) return;
  float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  // With a box 200 wide and an image 120 wide, columns 0, 1 and 2 shift it by 0, 40 and 80. An
  // image larger than its box hangs over by the same rule.
  float x = box.x + (box.width - w) * 0.5f * static_cast<float>(Column(alignment));
  float y = box.y + (box.height - h) * 0.5f * static_cast<float>(Row(alignment));
  // Whole-pixel corners and the image's own size keep texels on output pixels, so glyphs stay
  // sharp.
  DrawTexturePx(b, image, nullptr, {std::round(x), std::round(y), w, h}, color);
}

}  // namespace engine
