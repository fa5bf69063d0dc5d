/*
 * Translates SDL events into the engine's own terms: mouse, finger and key events go to Input,
 * controller and accelerometer events to GameControllers. OpenSdlInputDevices comes first, because
 * SDL sends controller button, axis and sensor events just for devices that are open; controllers
 * plugged in later are opened when their event reaches FeedSdlInputEvent. The code keeps no state
 * of its own, so each event is handled without regard to the one before.
 */
#include "platform/input/SdlInputEvents.h"

#include "platform/input/GameControllers.h"
#include "platform/input/Input.h"

namespace engine {
namespace {

KeyCode FromScancode(SDL_Scancode sc) {
  // Both SDL and KeyCode list A to Z without gaps, so the distance from A carries over:
  // SDL_SCANCODE_C is 2 past A and gives KeyCode::C. Reordering the letters in KeyCode would break
  // this.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
  // SDL puts 0 after 9 while KeyCode puts Alpha0 before Alpha1, so this range covers 1 to 9 and
  // the switch below handles 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    default: return KeyCode::Unknown;
  }
}

// Gives Input's button numbers; a button Input has no number for, such as a side button, becomes
// -1 and is still passed on.
int FromSdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// A signed 16-bit axis reaches one step further down than up, so each side has its own divisor:
// -32768 gives exactly -1 and 32767 exactly 1.
float AxisValue(Sint16 v) { return v < 0 ? v / 32768.0f : v / 32767.0f; }

// Takes SDL's device index, not an instance id; the "device added" event carries that same kind of
// index.
void OpenController(int index) {
  if (!SDL_IsGameController(index)) return;
  if (SDL_GameControllerOpen(index)) GameControllers::FeedConnected(true);
}

}  // namespace

void OpenSdlInputDevices() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
  // The loop ends at the first accelerometer that opens; one that fails to open leaves the search
  // going.
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
    for (int i = 0; i < SDL_NumSensors(); ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) break;
}

// True means the event was of an input kind, even when nothing was fed from it, as with a mouse
// event made from a touch.
bool FeedSdlInputEvent(const SDL_Event& e, int w, int h) {
  switch (e.type) {
    // SDL also reports touches as mouse events; those come through the finger events instead.
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Input::FeedPointerMove(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int b = FromSdlButton(e.button.button);
      float x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        Input::FeedPointerDown(b, x, y);
      else
        Input::FeedPointerUp(b, x, y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as shares of the window from 0 to 1, so 0.5 in a window 800
      // wide becomes 400.
      float x = e.tfinger.x * static_cast<float>(w), y = e.tfinger.y * static_cast<float>(h);
      long long id = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) Input::FeedTouchDown(id, x, y);
      if (e.type == SDL_FINGERMOTION) Input::FeedTouchMove(id, x, y);
      if (e.type == SDL_FINGERUP) Input::FeedTouchUp(id, x, y);
      return true;
    }
    case SDL_KEYDOWN: Input::FeedKeyDown(FromScancode(e.key.keysym.scancode)); return true;
    case SDL_KEYUP: Input::FeedKeyUp(FromScancode(e.key.keysym.scancode)); return true;
    case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: GameControllers::FeedConnected(false); return true;
    case SDL_CONTROLLERAXISMOTION: {
      // Triggers rest at 0 and never go negative, so they read 0 to 1, while the stick reads -1 to
      // 1.
      float v = AxisValue(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        GameControllers::FeedAxis(GameControllers::Axis::LeftX, v);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        GameControllers::FeedAxis(GameControllers::Axis::LeftTrigger, v);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        GameControllers::FeedAxis(GameControllers::Axis::RightTrigger, v);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
        GameControllers::FeedHandbrakeButton(e.type == SDL_CONTROLLERBUTTONDOWN);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_Y)
        GameControllers::FeedResetButton(e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_SENSORUPDATE: {
      // The event names its sensor by instance id; the lookup gives null for a sensor that is not
      // open, so the type is asked only after that check.
      SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
      if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL)
        GameControllers::FeedAcceleration({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
      return true;
    }
    default: return false;
  }
}

}  // namespace engine
