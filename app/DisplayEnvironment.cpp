#include "app/DisplayEnvironment.h"

#include <cstdlib>

void SkipUnreachableWayland() {
  if (std::getenv("SDL_VIDEODRIVER")) return;  // asked for by name: left alone
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland && wayland[0] == '/') return;
  // Without either, the Wayland client library cannot find a socket and complains on stderr.
  ::setenv("SDL_VIDEODRIVER", "x11", 0);
}
