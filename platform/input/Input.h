#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"

namespace engine {

class Engine;

// The player's input as the game reads it during a frame: one pointer (the
// mouse, or the first finger on a touch screen), its buttons, and the keys.
//
// Events are fed between frames (by the window runner from SDL, or directly by
// tests); "down" and "up" flags and the mouse axes describe what happened since
// the previous frame ended. Presses of button 0 and of every finger are passed on
// to the UI (UiInput::PointerDown / PointerUp, each finger as a pointer of its own)
// in the frame's input step.
class Input {
 public:
  // Pointer state. Buttons: 0 primary (also a touch), 1 secondary, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin top left.
  static Vector2 mousePosition();

  // "Mouse X" / "Mouse Y": pointer movement this frame (y up) in axis units scaled to the screen:
  // kMouseAxisPerScreenWidth units across the screen's width (Canvas::screenWidth), the same
  // units both ways, so a drag over the same share of the screen reads the same on any size.
  // "Horizontal" / "Vertical": -1, 0 or 1 from the arrow keys and A/D, W/S.
  // Unknown names read 0.
  static float GetAxis(std::string_view name);
  static constexpr float kMouseAxisPerScreenWidth = 23;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Fingers touching the screen now.
  static int touchCount();
  // Every finger on the screen now, each with its id and position (screen pixels); on a
  // desktop with no finger down, the mouse while its primary button is held (id kMousePointer).
  // Several at once: one thumb steers while the other holds a pedal.
  static constexpr long long kMousePointer = -1;
  struct Pointer {
    long long id;
    Vector2 position;
  };
  static std::vector<Pointer> pointers();

  // Feeding. Positions are screen pixels, origin top left.
  static void FeedPointerMove(float x, float y);
  static void FeedPointerDown(int button, float x, float y);
  static void FeedPointerUp(int button, float x, float y);
  static void FeedKeyDown(KeyCode key);
  static void FeedKeyUp(KeyCode key);
  static void FeedTouchDown(long long fingerId, float x, float y);
  static void FeedTouchMove(long long fingerId, float x, float y);
  static void FeedTouchUp(long long fingerId, float x, float y);
  // Lifts every button and key (focus lost: no key-up will arrive).
  static void ReleaseAll();

  // The engine's set-up runs these two: DispatchToUi in the UiEvents slot, EndFrame at the
  // frame's end.
  // Passes the presses of button 0 and of the fingers fed since the last call to the UI, in order.
  static void DispatchToUi();
  // Ends the frame: clears the down/up flags and the axes.
  static void EndFrame();
  // Forgets everything (tests).
  static void Reset();
};

}  // namespace engine
