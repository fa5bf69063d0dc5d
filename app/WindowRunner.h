#pragma once
#include "app/CommandLine.h"

// Exit code when no display can be opened for the window.
inline constexpr int kExitNoDisplay = 3;

// Opens the game in a resizable window on the real clock and runs it until the
// window is closed; returns the exit code.
int RunWindow(const CommandLine& cl);
