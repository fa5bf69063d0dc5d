/*
 * Turns an argument list into a quoted shell command, waits for it to end and reads back what it
 * printed. Runs that share a directory overwrite each other's output files, so they must follow
 * one another.
 */
#pragma once
// Runs the built feedtool program the way the studio does, with its output in files of `dir`.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace feedtool_test {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

// Inside single quotes the shell leaves everything alone but the quote itself, so it's becomes
// 'it'\''s'.
inline std::string Quote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline ToolRun RunFeedtool(const std::vector<std::string>& arguments, const std::filesystem::path& dir) {
  std::string command = Quote(FEEDTOOL_PATH);
  for (const auto& a : arguments) command += " " + Quote(a);
  command += " >" + Quote((dir / "out.txt").string()) + " 2>" + Quote((dir / "err.txt").string());
  const int status = std::system(command.c_str());
  // A program ended by a signal has no exit status and yields -1, which matches no expected code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
}

}  // namespace feedtool_test
