/*
 * Answers `--version` itself, when that is the sole argument, and hands every other command line
 * to RunLeveltool, whose result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "build_settings.h"
#include "tools/leveltool/Leveltool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments == std::vector<std::string>{"--version"}) {
    std::cout << "leveltool " << build_settings::kVersion << "\n";
    return 0;
  }
  return leveltool::RunLeveltool(arguments, std::cout, std::cerr);
}
