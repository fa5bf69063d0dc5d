#pragma once
#include <optional>

#include "platform/core/Math.h"

namespace engine {

class RectLayout;

// The on-screen steering the player chose, as stored under "Controls": "Arrows" (also
// when nothing is stored yet), "Steering" (the wheel) or "Tilt". Read each frame, so a
// mode button takes effect at once.
enum class SteeringMode { Arrows, Steering, Tilt };
SteeringMode CurrentSteeringMode();

// Whether a screen point (pixels, origin top left) falls inside a UI element.
bool ScreenPointInside(const RectLayout& rect, Vector2 screenPoint);
// A screen point in the element's canvas units, or none when it has no canvas.
std::optional<Vector2> ScreenToCanvasOf(const RectLayout& rect, Vector2 screenPoint);

}  // namespace engine
