#pragma once
#include <iosfwd>
#include <string_view>
#include <vector>

#include "tools/CommandLine.h"

namespace feedtool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One feedtool command. Each lives in a file of its own and is listed in Commands.cpp.
struct Command {
  std::string_view name;
  std::string_view summary;  // one line, for the overall help
  std::string_view help;     // the whole help of the command, shown by --help
  std::vector<OptionSpec> options;
  // Runs with the parsed arguments (--help already handled); returns the exit code.
  int (*run)(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace feedtool
