#pragma once
#include <string>

#include "platform/core/Result.h"

namespace feedtool {

// Reads a pass-phrase file: exactly 31 printable ASCII characters, one trailing line
// break (LF or CR LF) allowed. The same rule as the build's OFFROAD_PASS_FILE. Gives the
// phrase, or why the file holds none (never quoting the file's content).
engine::Result<std::string> ReadPassFile(const std::string& path);

}  // namespace feedtool
