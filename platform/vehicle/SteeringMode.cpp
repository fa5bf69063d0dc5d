/*
 * Tests screen points against UI elements by converting pixels to canvas units first; an element
 * without a canvas gives no point and so contains nothing.
 */
#include "platform/vehicle/SteeringMode.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"

namespace engine {

std::optional<Vector2> ScreenToCanvasOf(const RectLayout& rect, Vector2 p) {
  const Canvas* canvas = rect.canvas();
  if (!canvas) return std::nullopt;
  return UiInput::ScreenToCanvas(*canvas, p.x, p.y);
}

bool ScreenPointInside(const RectLayout& rect, Vector2 p) {
  auto c = ScreenToCanvasOf(rect, p);
  return c && rect.Contains(*c);
}

}  // namespace engine
