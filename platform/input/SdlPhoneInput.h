#pragma once
#include <SDL.h>

namespace engine {

// The desktop's mouse and keyboard as a phone's touch screen and sensors, for a window that
// shows the phone's screen letterboxed (PhoneScreen.h); positions reach Input in phone pixels.
//  - The left button is a finger: it touches where it is pressed, drags with the mouse and
//    lifts with the button.
//  - The right button is a second finger that stays where it was pressed until the button is
//    let go: hold the gas pedal with it while the left button steers.
//  - The mouse's place across the screen, buttons or not, is the phone's tilt (the
//    accelerometer's reading), for the "Tilt" controls.
//  - Presses in the bars beside the screen touch nothing; a drag that leaves the screen stays
//    on its edge.
//  - The keyboard does not drive: only Escape passes, as the phone's back button.
//  - Real touches on the window land on the phone's screen; the mouse events SDL makes of
//    them are dropped, so one touch is one finger. Game controllers work as on the desktop.
// Returns true when the event was input.
bool FeedSdlPhoneInputEvent(const SDL_Event& event, int windowWidth, int windowHeight);

// The ids of the mouse's two fingers in Input::pointers(), apart from a touch screen's own.
inline constexpr long long kLeftButtonFinger = -1001;
inline constexpr long long kRightButtonFinger = -1002;

// Holds the phone level (no tilt) until the mouse first moves.
void StartSdlPhoneInput();

}  // namespace engine
