#pragma once
#include <optional>
#include <string>

namespace feedtool {

struct PassFileResult {
  std::optional<std::string> phrase;  // set when the file holds a valid pass phrase
  std::string error;                  // why not; never quotes the file's content
};

// Reads a pass-phrase file: exactly 31 printable ASCII characters, one trailing line
// break (LF or CR LF) allowed. The same rule as the build's OFFROAD_PASS_FILE.
PassFileResult ReadPassFile(const std::string& path);

}  // namespace feedtool
