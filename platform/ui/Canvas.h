#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/TypeBuilder.h"

namespace engine {

// The root of a user interface. Canvases draw in `sortingOrder` (higher on top)
// and lay out their children in reference units: the canvas is `referenceHeight`
// tall and as wide as the screen's aspect makes it (1280 x 720 on a 16:9 screen).
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  float referenceWidth = 1280;
  float referenceHeight = 720;

  static void Describe(TypeBuilder<Canvas>& t);

  // The screen the canvases fill, in pixels; the desktop app sets it from the window.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();
  // Canvas units per screen pixel is 1 / scale().
  float scale() const;
  float width() const;
  float height() const { return referenceHeight; }
};

}  // namespace engine
