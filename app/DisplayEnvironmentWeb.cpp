#include "app/DisplayEnvironment.h"

// The browser has one display, the page's canvas: nothing to keep out.
void SkipUnreachableWayland() {}
