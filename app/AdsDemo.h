#pragma once
#include "app/CommandLine.h"

// Headless: runs the ad manager in test mode on the simulated SDK and prints, with the game time
// of each, the manager's console lines and the SDK's record of requests and events.
int RunAdsDemo(const CommandLine& cl);
