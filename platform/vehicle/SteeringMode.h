#pragma once
#include <optional>

#include "platform/core/Math.h"

namespace engine {

class RectLayout;

// The on-screen steering the player chose: the arrows, the steering wheel or tilting the
// phone. The game hands it to DriveControls; a change takes effect at the next frame's step.
enum class SteeringMode { Arrows, Steering, Tilt };

// Whether a screen point (pixels, origin top left) falls inside a UI element.
bool ScreenPointInside(const RectLayout& rect, Vector2 screenPoint);
// A screen point in the element's canvas units, or none when it has no canvas.
std::optional<Vector2> ScreenToCanvasOf(const RectLayout& rect, Vector2 screenPoint);

}  // namespace engine
