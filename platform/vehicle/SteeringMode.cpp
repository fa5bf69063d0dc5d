/*
 * Reads the steering choice from the player store and converts screen points to a UI element's
 * canvas, which the on-screen wheel uses to catch and follow a finger.
 */
#include "platform/vehicle/SteeringMode.h"

#include <string>

#include "platform/store/PlayerStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiInput.h"

namespace engine {

SteeringMode CurrentSteeringMode() {
  const std::string mode = PlayerStore().GetString("Controls");
  if (mode == "Steering") return SteeringMode::Steering;
  if (mode == "Tilt") return SteeringMode::Tilt;
  // Any other stored string ends up here too, not just an empty store.
  return SteeringMode::Arrows;
}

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
