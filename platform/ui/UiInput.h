#pragma once
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;

// One drawable element of the UI in draw order (later on top).
struct UiElement {
  Graphic* graphic;
  int canvasOrder;
};

// Routes pointer presses to the topmost control under the pointer. The topmost
// raycast target under the point decides: if it belongs to an interactable
// control (itself or an ancestor), that control is pressed; anything else
// (a panel, a disabled button) swallows the press. A click is a press and a
// release on the same control. Each pointer (the mouse, every finger on a touch
// screen) presses on its own: one thumb can tap a button while the other holds a
// pedal.
class UiInput {
 public:
  // Every enabled graphic of every enabled canvas of the loaded scenes, back to front.
  static std::vector<UiElement> DrawOrder();
  // The control a press at this screen point reaches, or null.
  static Selectable* ControlAt(float screenX, float screenY);

  // Screen pixels, origin top left (as windows and touch screens report them). Without a
  // pointer id the press is the mouse's.
  static constexpr long long kMousePointer = -1;
  static void PointerDown(float screenX, float screenY) { PointerDown(kMousePointer, screenX, screenY); }
  static void PointerUp(float screenX, float screenY) { PointerUp(kMousePointer, screenX, screenY); }
  static void PointerDown(long long pointer, float screenX, float screenY);
  static void PointerUp(long long pointer, float screenX, float screenY);
  static void Click(float screenX, float screenY);
  // A screen point in the units of `canvas` (origin bottom left).
  static Vector2 ScreenToCanvas(const Canvas& canvas, float screenX, float screenY);

  // While set (a full-screen advert is up), presses reach nothing.
  static void SetBlocked(bool blocked);
  static bool blocked();
};

}  // namespace engine
