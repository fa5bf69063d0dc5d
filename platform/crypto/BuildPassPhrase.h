#pragma once
#include <string>

namespace engine {

// The build's pass phrase of encoded ad unit ids and the house-ad feed: 31 printable
// ASCII characters, set per build through the CMake option OFFROAD_PASS_FILE.
// Never log or print it.
std::string BuildPassPhrase();

}  // namespace engine
