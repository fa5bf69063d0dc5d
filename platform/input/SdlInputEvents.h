#pragma once
#include <SDL.h>

namespace engine {

// Feeds one SDL event to Input (mouse, finger, keyboard); other events are
// ignored. Finger coordinates are scaled to the window of `windowWidth` x
// `windowHeight` pixels. Returns true when the event was input.
bool FeedSdlInputEvent(const SDL_Event& event, int windowWidth, int windowHeight);

// Starts SDL's game-controller and sensor subsystems and opens the first controller and the
// accelerometer when there are any (more controllers are opened as they are plugged in).
// Without them the game runs on the keyboard and the screen alone.
void OpenSdlInputDevices();

}  // namespace engine
