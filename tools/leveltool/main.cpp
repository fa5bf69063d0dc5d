/*
 * Passes the arguments after the program name to RunLeveltool, whose result becomes the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/leveltool/Leveltool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return leveltool::RunLeveltool(arguments, std::cout, std::cerr);
}
