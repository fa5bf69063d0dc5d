/*
 * Draws a level from above into an image with four bytes a pixel. PaintMap sets the scale, colours
 * the ground pixel by pixel with water and road mixed in, then lays props, zones, pickups, gates
 * and the spawn arrow on top; the order of these steps decides what covers what. Positions are in
 * map metres, while line thickness and disc radii are in pixels. Drawing goes through Canvas,
 * whose Blend drops points off the picture, so shapes may hang over its edge.
 */
#include "tools/leveltool/MapPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace leveltool {
namespace {

// The image must outlive the canvas and have its pixels allocated before the first Blend. sizeZ
// turns z, which grows northwards, into rows that grow downwards.
struct Canvas {
  engine::Texture& image;
  float metresPerPixel;
  float sizeZ;

  // Map coordinates of a pixel's centre, and back.
  Ground ToMap(int px, int py) const {
    // With 2 metres a pixel and sizeZ 1000, pixel (0, 0) has its centre at x 1, z 999. ToPixel
    // takes that back to (0.5, 0.5), which truncates to pixel (0, 0).
    return {(static_cast<float>(px) + 0.5f) * metresPerPixel,
            sizeZ - (static_cast<float>(py) + 0.5f) * metresPerPixel};
  }
  void ToPixel(Ground p, float& px, float& py) const {
    px = p.x / metresPerPixel;
    py = (sizeZ - p.z) / metresPerPixel;
  }
  void Blend(int x, int y, Rgb c, float alpha = 1) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    const float in[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
      // Moves the old channel towards the new one by alpha: old 0.2, new 1.0 and alpha 0.45 give
      // 0.56. The clamp matters because Shade can push a colour above 1, which wouldn't fit in a
      // byte.
      const float old = px[k] / 255.0f;
      px[k] =
          static_cast<std::uint8_t>(std::lround(std::clamp(old + (in[k] - old) * alpha, 0.0f, 1.0f) * 255));
    }
    px[3] = 255;
  }
  void Disc(Ground centre, float radiusPixels, Rgb c, float alpha = 1) {
    float cx, cy;
    ToPixel(centre, cx, cy);
    const int r = static_cast<int>(std::ceil(radiusPixels));
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (static_cast<float>(x * x + y * y) <= radiusPixels * radiusPixels)
          Blend(static_cast<int>(cx) + x, static_cast<int>(cy) + y, c, alpha);
  }
  // Stamps discs about half a pixel apart, so the stroke has no gaps. Their overlap would make an
  // alpha below 1 build up along the line; the callers here leave it at 1. A line of no length
  // still gets one step, which avoids dividing by zero.
  void Line(Ground a, Ground b, float thickness, Rgb c, float alpha = 1) {
    const float length = (b - a).Length() / metresPerPixel;
    const int steps = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= steps; ++i)
      Disc(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)), thickness / 2, c, alpha);
  }
};

Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Shade(Rgb a, float f) { return {a.r * f, a.g * f, a.b * f}; }

// Digits 3 wide and 5 tall, one row a byte's low three bits.
constexpr std::uint8_t kDigits[10][5] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7},
                                         {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1},
                                         {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

// Centres the digits on the point. A digit is 6 pixels wide with a gap of 2, so "12" takes 2 * 4 *
// 2 - 2 = 14. The value must not be negative, as a minus sign would index outside kDigits.
void Number(Canvas& canvas, Ground at, int value, Rgb colour) {
  const std::string text = std::to_string(value);
  float cx, cy;
  canvas.ToPixel(at, cx, cy);
  const int cell = 2;
  const int width = static_cast<int>(text.size()) * 4 * cell - cell;
  int x0 = static_cast<int>(cx) - width / 2;
  const int y0 = static_cast<int>(cy) - 5 * cell / 2;
  for (char ch : text) {
    const int d = ch - '0';
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col)
        if (kDigits[d][row] & (4 >> col))
          for (int dy = 0; dy < cell; ++dy)
            for (int dx = 0; dx < cell; ++dx)
              canvas.Blend(x0 + col * cell + dx, y0 + row * cell + dy, colour);
    x0 += 4 * cell;
  }
}

void BoxOutline(Canvas& canvas, const Box& box, Rgb colour, float fillAlpha) {
  const Ground forward = HeadingDirection(box.heading);
  const Ground right{forward.z, -forward.x};
  const Ground c{box.center.x, box.center.z};
  const Ground hx = right * (box.size.x / 2), hz = forward * (box.size.z / 2);
  // The corners go round the box in order, so joining each to the next traces the sides and not a
  // diagonal.
  const Ground corners[4] = {c - hx - hz, c + hx - hz, c + hx + hz, c - hx + hz};
  if (fillAlpha > 0) {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Ground& g : corners) {
      float px, py;
      canvas.ToPixel(g, px, py);
      minX = std::min(minX, px), maxX = std::max(maxX, px), minY = std::min(minY, py),
      maxY = std::max(maxY, py);
    }
    // Scans the upright rectangle round the turned box, cut to the picture, and keeps pixels whose
    // centre lies within half the size along both of the box's own axes. Each is blended once, so
    // the tint is even.
    for (int y = std::max(0, static_cast<int>(minY));
         y <= std::min(canvas.image.height - 1, static_cast<int>(maxY)); ++y)
      for (int x = std::max(0, static_cast<int>(minX));
           x <= std::min(canvas.image.width - 1, static_cast<int>(maxX)); ++x) {
        const Ground rel = canvas.ToMap(x, y) - c;
        if (std::fabs(Dot(rel, right)) <= box.size.x / 2 && std::fabs(Dot(rel, forward)) <= box.size.z / 2)
          canvas.Blend(x, y, colour, fillAlpha);
      }
  }
  for (int i = 0; i < 4; ++i) canvas.Line(corners[i], corners[(i + 1) % 4], 1.5f, colour);
}

// The bar reaches 2 metres past the road on both sides: a halfWidth of 5 gives 14 metres in 8
// pieces of 1.75. With chequered set, colour is ignored.
void GateBar(Canvas& canvas, const Gate& g, Rgb colour, bool chequered) {
  const Ground forward = HeadingDirection(g.heading);
  const Ground across{forward.z, -forward.x};
  const Ground c{g.position.x, g.position.z};
  const float half = g.halfWidth + 2;
  const int pieces = 8;
  for (int i = 0; i < pieces; ++i) {
    const Ground a = c + across * (-half + 2 * half * static_cast<float>(i) / pieces);
    const Ground b = c + across * (-half + 2 * half * static_cast<float>(i + 1) / pieces);
    const Rgb piece = chequered ? ((i % 2) ? Rgb{0.05f, 0.05f, 0.05f} : Rgb{1, 1, 1}) : colour;
    canvas.Line(a, b, 5, piece);
  }
}

}  // namespace

engine::Texture PaintMap(const Route& route, const HeightGrid& terrain, const LevelLayout& layout,
                         int longSide) {
  const Theme& theme = *layout.theme;
  // One scale serves both axes: 1000 by 500 metres at longSide 500 gives 2 metres a pixel and a
  // 500 by 250 picture.
  const float metresPerPixel = std::max(terrain.SizeX(), terrain.SizeZ()) / static_cast<float>(longSide);
  engine::Texture image;
  image.width = std::max(1, static_cast<int>(std::lround(terrain.SizeX() / metresPerPixel)));
  image.height = std::max(1, static_cast<int>(std::lround(terrain.SizeZ() / metresPerPixel)));
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 255);
  Canvas canvas{image, metresPerPixel, terrain.SizeZ()};

  float low = 1e9f, high = -1e9f;
  for (int r = 0; r < terrain.Height(); ++r)
    for (int c = 0; c < terrain.Width(); ++c)
      low = std::min(low, terrain.At(c, r)), high = std::max(high, terrain.At(c, r));
  // The minimum of 1 metre keeps perfectly flat terrain from dividing by zero.
  const float range = std::max(1.0f, high - low);

  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Ground p = canvas.ToMap(x, y);
      const float h = terrain.HeightAt(p.x, p.z);
      const float step = metresPerPixel;
      const float dx = (terrain.HeightAt(p.x + step, p.z) - terrain.HeightAt(p.x - step, p.z)) / (2 * step);
      const float dz = (terrain.HeightAt(p.x, p.z + step) - terrain.HeightAt(p.x, p.z - step)) / (2 * step);
      const float slope = std::sqrt(dx * dx + dz * dz);
      Rgb colour = Mix(theme.lowGround, theme.highGround, (h - low) / range);
      // Mix clamps its last argument, so the steep colour starts at a slope of 0.35 and is full at
      // 0.85.
      colour = Mix(colour, theme.steepGround, (slope - 0.35f) * 2);
      // Light from the north-west.
      const float light = std::clamp(1.0f + (dx - dz) * 0.9f, 0.55f, 1.25f);
      colour = Shade(colour, light);
      for (const Water& w : layout.waters) {
        const Ground rel = p - Ground{w.center.x, w.center.z};
        const Ground along = HeadingDirection(w.heading);
        // The rectangle is widened by 4 and 6 metres, but ground at or above the surface is left
        // out, so the water's edge follows the banks.
        if (std::fabs(Dot(rel, along)) <= w.length / 2 + 4 &&
            std::fabs(Dot(rel, along.Left())) <= w.span / 2 + 6 && h < w.center.y)
          colour = Mix(colour, theme.water, 0.85f);
      }
      RouteProjection near;
      // Mixing the road in after the water draws it across rivers. Its outer 0.8 metres take less
      // of the road colour, which softens the edge.
      if (route.ProjectNear(p, 30, near)) {
        const float half = route.At(near.s).halfWidth;
        if (near.distance <= half)
          colour = Mix(colour, Shade(theme.road, light), near.distance > half - 0.8f ? 0.6f : 0.9f);
      }
      canvas.Blend(x, y, colour);
    }
  }

  for (const PlacedProp& p : layout.props) {
    canvas.Disc({p.position.x, p.position.z}, std::max(1.5f, p.radius / metresPerPixel) + 1,
                Shade(p.colour, 0.45f));
    canvas.Disc({p.position.x, p.position.z}, std::max(1.0f, p.radius / metresPerPixel), p.colour);
  }
  // The label is compared as text, so it has to match what the layout calls that zone, or its box
  // would be drawn too.
  for (const Zone& z : layout.removalZones)
    if (z.label != "the world's floor") BoxOutline(canvas, z.box, {0.55f, 0.25f, 0.75f}, 0);
  for (const Zone& z : layout.failureZones)
    if (z.label != "the world's floor") BoxOutline(canvas, z.box, {0.85f, 0.1f, 0.1f}, 0.45f);
  for (const PlacedPickup& p : layout.pickups)
    canvas.Disc({p.position.x, p.position.z}, 3, {1.0f, 0.85f, 0.1f});

  for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
    const Gate& g = layout.checkpoints[i];
    GateBar(canvas, g, {1.0f, 0.55f, 0.05f}, false);
    const Ground forward = HeadingDirection(g.heading);
    // The number sits 9 metres off the road's right edge, clear of the bar, which ends 2 metres
    // past it.
    const Ground label =
        Ground{g.position.x, g.position.z} + Ground{forward.z, -forward.x} * (g.halfWidth + 9);
    canvas.Disc(label, 7, {1, 1, 1});
    Number(canvas, label, static_cast<int>(i + 1), {0.1f, 0.1f, 0.1f});
  }
  GateBar(canvas, layout.finish, {}, true);

  // The spawn: an arrow along its heading.
  const Ground at{layout.spawn.x, layout.spawn.z};
  const Ground dir = HeadingDirection(layout.spawnHeading);
  canvas.Line(at - dir * 6, at + dir * 8, 4, {0.1f, 0.75f, 0.2f});
  canvas.Line(at + dir * 8, at + dir * 3 + dir.Left() * 4, 3, {0.1f, 0.75f, 0.2f});
  canvas.Line(at + dir * 8, at + dir * 3 - dir.Left() * 4, 3, {0.1f, 0.75f, 0.2f});
  return image;
}

}  // namespace leveltool
