/*
 * Passes the arguments after the program name to RunFeedtool and returns its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/Feedtool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return feedtool::RunFeedtool(arguments, std::cout, std::cerr);
}
