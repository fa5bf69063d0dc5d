#pragma once

// Before the window's display libraries start: when no Wayland display can be reached (neither
// WAYLAND_DISPLAY as a full socket path nor XDG_RUNTIME_DIR is set), the Wayland driver is kept
// out of the list tried, so that it prints nothing of its own before the game's message.
void SkipUnreachableWayland();
