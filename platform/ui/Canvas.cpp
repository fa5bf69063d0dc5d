/*
 * Converts between screen pixels and canvas units, using one screen size per engine that its
 * canvases share. Height alone sets the scale.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
// The screen each engine's canvases fill.
struct ScreenSize {
  int width = 1280;
  int height = 720;
};
ScreenSize& Screen() { return Engine::CurrentPart<ScreenSize>(); }
}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("referenceWidth", &Canvas::referenceWidth)
      .Field("referenceHeight", &Canvas::referenceHeight);
}

void Canvas::SetScreenSize(int width, int height) {
  // Sizes below 1 become 1, which keeps the scale from reaching zero and width() from dividing by
  // it.
  Screen().width = width > 0 ? width : 1;
  Screen().height = height > 0 ? height : 1;
}
int Canvas::screenWidth() { return Screen().width; }
int Canvas::screenHeight() { return Screen().height; }

float Canvas::scale() const { return static_cast<float>(Screen().height) / referenceHeight; }
// At 2400 x 1080 with a reference height of 720, the scale is 1.5 and the width 1600.
float Canvas::width() const { return static_cast<float>(Screen().width) / scale(); }

}  // namespace engine
