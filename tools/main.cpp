/*
 * Prints the version when `--version` is the sole argument; otherwise RunFeedtool gets the
 * arguments and both output streams, and its result is returned.
 */
#include <iostream>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tools/Feedtool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments == std::vector<std::string>{"--version"}) {
    std::cout << "feedtool " << build_settings::kVersion << "\n";
    return 0;
  }
  return feedtool::RunFeedtool(arguments, std::cout, std::cerr);
}
