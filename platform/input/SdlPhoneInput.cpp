/*
 * Plays the part of a phone's touch screen, back button and accelerometer with desktop events.
 * Each event first gets a letterbox fitted to the current window, through which mouse and finger
 * positions become phone pixels. Presses go through WindowToPhone, which can reject them, while
 * moves and lifts go through the clamped form so that a touch already begun can always end. Events
 * without a phone meaning of their own pass on to FeedSdlInputEvent.
 */
#include "platform/input/SdlPhoneInput.h"

#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"
#include "platform/input/PhoneScreen.h"
#include "platform/input/SdlInputEvents.h"

namespace engine {
namespace {

Vector2 PositionOf(long long finger) {
  for (const Input::Pointer& p : Input::pointers())
    if (p.id == finger) return p.position;
  return {};
}

// With the screen spanning x = 0 to 1200, a mouse at 900 is three quarters across: (0.75 * 2 - 1)
// * 45 = 22.5 degrees clockwise.
void FeedTilt(const Letterbox& box, int windowX) {
  GameControllers::FeedAcceleration(AccelerationForTilt(TiltDegreesAt(box, static_cast<float>(windowX))));
}

bool FeedMouseButton(const SDL_MouseButtonEvent& b, const Letterbox& box) {
  const Vector2 at{static_cast<float>(b.x), static_cast<float>(b.y)};
  const long long finger = b.button == SDL_BUTTON_LEFT    ? kLeftButtonFinger
                           : b.button == SDL_BUTTON_RIGHT ? kRightButtonFinger
                                                          : 0;
  // Buttons other than left and right have no finger; 0 marks that, and they are swallowed.
  if (finger == 0) return true;
  if (b.type == SDL_MOUSEBUTTONDOWN) {
    // In a 1200 x 600 window the scale is 0.5 with bars 30 high, so a press at (600, 300) lands on
    // phone pixel (1200, 540), and one at y = 20 begins no touch.
    if (auto p = WindowToPhone(box, at)) Input::FeedTouchDown(finger, p->x, p->y);
    return true;
  }
  // The pinned finger lifts where it was put down, so a right click is a tap there.
  const Vector2 p =
      finger == kRightButtonFinger ? PositionOf(kRightButtonFinger) : WindowToPhoneClamped(box, at);
  Input::FeedTouchUp(finger, p.x, p.y);
  return true;
}

bool FeedFinger(const SDL_TouchFingerEvent& f, const Letterbox& box, int w, int h) {
  const Vector2 at{f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
  const long long id = static_cast<long long>(f.fingerId);
  if (f.type == SDL_FINGERDOWN) {
    if (auto p = WindowToPhone(box, at)) Input::FeedTouchDown(id, p->x, p->y);
    return true;
  }
  const Vector2 p = WindowToPhoneClamped(box, at);
  if (f.type == SDL_FINGERMOTION) Input::FeedTouchMove(id, p.x, p.y);
  if (f.type == SDL_FINGERUP) Input::FeedTouchUp(id, p.x, p.y);
  return true;
}

bool IsBackButton(SDL_Scancode sc) { return sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK; }

}  // namespace

void StartSdlPhoneInput() { GameControllers::FeedAcceleration(AccelerationForTilt(0)); }

bool FeedSdlPhoneInputEvent(const SDL_Event& e, int w, int h) {
  // Fitted anew for each event, so a resized window needs no separate handling. The sizes must be
  // in the units of the mouse coordinates.
  const Letterbox box = FitPhoneScreen(static_cast<float>(w), static_cast<float>(h));
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      FeedTilt(box, e.motion.x);
      // Only the left finger is moved; the right one gets no moves, which is what keeps it pinned.
      if (e.motion.state & SDL_BUTTON_LMASK) {
        const Vector2 p =
            WindowToPhoneClamped(box, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        Input::FeedTouchMove(kLeftButtonFinger, p.x, p.y);
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // A click sets the tilt too, so it matches the mouse's place even when no motion event came
      // before.
      FeedTilt(box, e.button.x);
      return FeedMouseButton(e.button, box);
    case SDL_MOUSEWHEEL: return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return FeedFinger(e.tfinger, box, w, h);
    case SDL_KEYDOWN:
      if (IsBackButton(e.key.keysym.scancode)) Input::FeedKeyDown(KeyCode::Escape);
      return true;
    case SDL_KEYUP:
      if (IsBackButton(e.key.keysym.scancode)) Input::FeedKeyUp(KeyCode::Escape);
      return true;
    // The mouse is the phone's accelerometer here: a desktop's own sensor would fight it.
    case SDL_SENSORUPDATE: return true;
    // What is left for the desktop path is chiefly the controllers, since mouse, finger, key and
    // sensor events have all returned above.
    default: return FeedSdlInputEvent(e, w, h);
  }
}

}  // namespace engine
