#pragma once
#include <SDL.h>

namespace engine {

// Feeds one SDL event to Input (mouse, finger, keyboard); other events are
// ignored. Finger coordinates are scaled to the window of `windowWidth` x
// `windowHeight` pixels. Returns true when the event was input.
bool FeedSdlInputEvent(const SDL_Event& event, int windowWidth, int windowHeight);

}  // namespace engine
