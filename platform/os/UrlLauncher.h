#pragma once
#include <string>
#include <vector>

namespace engine {

// Hands a checked URL to the system: on the desktop it starts the opener program given as the
// arguments' first (the URL is the last); in the browser it opens the URL in a new tab.
// Returns false when that could not be started.
bool LaunchUrlOpener(const std::vector<std::string>& arguments);

}  // namespace engine
