#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace leveltool {

// The studio's level tool. Returns the process exit code: 0 done, 1 a level failed its
// checks or could not be read or written, 2 a malformed command line.
int RunLeveltool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace leveltool
