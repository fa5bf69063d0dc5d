#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Texture.h"

namespace engine {

class Canvas;

// Where a UI element sits inside its parent's rectangle, in canvas units with
// y up: anchors (fractions of the parent), a pivot (fraction of itself), a size
// added to the anchored span, and an offset of the pivot from the anchor point.
class RectLayout : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition{0, 0};

  static void Describe(TypeBuilder<RectLayout>& t);

  // The rectangle in canvas units (origin bottom left), and the canvas above it.
  Rect WorldRect() const;
  Canvas* canvas() const;
  bool Contains(Vector2 canvasPoint) const;
};

}  // namespace engine
