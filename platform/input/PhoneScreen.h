#pragma once
#include <optional>

#include "platform/core/Math.h"

namespace engine {

// A phone's landscape screen shown in a desktop window: the game lays itself out for the
// phone's pixels, and the window shows that screen scaled to fit and centred, with bars on
// the sides the window's shape leaves over.
struct PhoneScreen {
  static constexpr int kWidth = 2400;
  static constexpr int kHeight = 1080;
  // The tilt at the screen's left and right edges when the mouse stands in for it.
  static constexpr float kMaxTiltDegrees = 45;
};

// Where the phone's screen lies in a window, in the window's own units (its drawable's pixels
// or the points its mouse reports), origin top left.
struct Letterbox {
  float x = 0, y = 0;           // the screen's top left corner
  float width = 0, height = 0;  // its size in the window
  float scale = 0;              // window units per phone pixel
};

Letterbox FitPhoneScreen(float windowWidth, float windowHeight);

// A window point on the phone's screen in phone pixels (origin top left); none in the bars
// or when the window has no size.
std::optional<Vector2> WindowToPhone(const Letterbox& box, Vector2 windowPoint);
// The same, pulled onto the screen's nearest edge: a finger dragged off the screen stays on it.
Vector2 WindowToPhoneClamped(const Letterbox& box, Vector2 windowPoint);

// How far the phone is turned like a wheel (degrees, + clockwise: steering right) when the
// mouse stands at window x: level in the middle of the screen, kMaxTiltDegrees at its edges.
float TiltDegreesAt(const Letterbox& box, float windowX);
// What the phone's accelerometer reads (m/s^2, SDL's device axes) held in landscape and
// turned like a wheel by that many degrees.
Vector3 AccelerationForTilt(float degrees);

// The window that shows the whole phone screen on a desktop area of the given size: the
// largest of the phone's shape within nine tenths of it (room for the window's frame), never
// larger than the phone itself (half its size when the desktop's size is not known).
struct WindowSize {
  int width = 0, height = 0;
};
WindowSize PhoneWindowSize(int desktopWidth, int desktopHeight);

}  // namespace engine
