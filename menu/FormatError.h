#pragma once
#include <string>

// A stored text that does not read as the value asked for.
struct FormatError {
  std::string message;
};
