// The browser's motion sensors: the page (web/page.js) turns the device's orientation into the
// accelerometer's reading along the screen's axes and hands it here, as SDL hands a phone's
// accelerometer on the desktop build's platforms.
#include <emscripten.h>

#include "platform/input/GameControllers.h"

extern "C" EMSCRIPTEN_KEEPALIVE void offroad_feed_acceleration(float x, float y, float z) {
  engine::GameControllers::FeedAcceleration({x, y, z});
}
