#pragma once
#include <iosfwd>
#include <span>
#include <string>

namespace feedtool {

// Runs one feedtool invocation; `arguments` excludes the program name. Returns the exit
// code: 0 done, 1 failed, 2 usage error.
int RunFeedtool(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace feedtool
