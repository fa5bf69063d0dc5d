/*
 * Keeps one world scale for the whole program and maps quality levels to fractions. Choosing a
 * quality changes nothing until its fraction is passed to SetWorldRenderScale.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>

namespace engine {
namespace {
float gScale = 1;
}  // namespace

float RenderScaleOf(RenderQuality quality) {
  switch (quality) {
    case RenderQuality::Quality: return 1.0f;
    case RenderQuality::Balanced: return 0.7f;
    case RenderQuality::Performance: return 0.5f;
  }
  return 1.0f;
}

RenderQuality DefaultRenderQuality(int screenWidth, int screenHeight) {
  // Compares area, not sides: 2400 x 1080 is 2,592,000 pixels, above 1,440,000, so Performance.
  const long pixels = long(std::max(screenWidth, 0)) * long(std::max(screenHeight, 0));
  if (pixels <= 1280L * 720L) return RenderQuality::Quality;
  return pixels <= 1600L * 900L ? RenderQuality::Balanced : RenderQuality::Performance;
}

void SetWorldRenderScale(float scale) { gScale = std::clamp(scale, 0.25f, 1.0f); }
float WorldRenderScale() { return gScale; }

}  // namespace engine
