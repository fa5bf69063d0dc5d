#include "platform/input/PhoneScreen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kDegToRad = 3.14159265f / 180;
constexpr float kDesktopShare = 0.9f;  // of the desktop the window may take

}  // namespace

Letterbox FitPhoneScreen(float windowWidth, float windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  Letterbox box;
  box.scale = std::min(windowWidth / PhoneScreen::kWidth, windowHeight / PhoneScreen::kHeight);
  box.width = PhoneScreen::kWidth * box.scale;
  box.height = PhoneScreen::kHeight * box.scale;
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

std::optional<Vector2> WindowToPhone(const Letterbox& box, Vector2 p) {
  if (box.scale <= 0) return std::nullopt;
  if (p.x < box.x || p.y < box.y || p.x >= box.x + box.width || p.y >= box.y + box.height)
    return std::nullopt;
  return WindowToPhoneClamped(box, p);
}

Vector2 WindowToPhoneClamped(const Letterbox& box, Vector2 p) {
  if (box.scale <= 0) return {};
  return {std::clamp((p.x - box.x) / box.scale, 0.0f, static_cast<float>(PhoneScreen::kWidth)),
          std::clamp((p.y - box.y) / box.scale, 0.0f, static_cast<float>(PhoneScreen::kHeight))};
}

float TiltDegreesAt(const Letterbox& box, float windowX) {
  if (box.width <= 0) return 0;
  const float across = std::clamp((windowX - box.x) / box.width, 0.0f, 1.0f);
  return (across * 2 - 1) * PhoneScreen::kMaxTiltDegrees;
}

// Turned clockwise the screen's long side (the device's y) tips its right end down; the rest
// of gravity stays along the screen's normal.
Vector3 AccelerationForTilt(float degrees) {
  const float a = degrees * kDegToRad;
  return {0, -kGravity * std::sin(a), kGravity * std::cos(a)};
}

WindowSize PhoneWindowSize(int desktopWidth, int desktopHeight) {
  const float room = std::min(kDesktopShare * desktopWidth / PhoneScreen::kWidth,
                              kDesktopShare * desktopHeight / PhoneScreen::kHeight);
  // A desktop of no known size gets the phone at half its size.
  const float scale = room > 0 ? std::min(room, 1.0f) : 0.5f;
  return {std::max(1, static_cast<int>(std::lround(PhoneScreen::kWidth * scale))),
          std::max(1, static_cast<int>(std::lround(PhoneScreen::kHeight * scale)))};
}

}  // namespace engine
