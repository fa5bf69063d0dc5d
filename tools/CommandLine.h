#pragma once
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace feedtool {

struct OptionSpec {
  std::string_view name;  // with the dashes: "--pass-file"
  bool takesValue = false;
};

struct ParsedArguments {
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> flags;
  std::vector<std::string> positionals;
  bool help = false;
  std::string error;  // set when the arguments are not understood

  bool Has(std::string_view flag) const { return flags.contains(flag); }
  std::optional<std::string> Value(std::string_view option) const;
};

// Options may come anywhere, as "--name value" or "--name=value"; "--" ends them, so a
// text that starts with "-" can follow it. "--help" and "-h" are always known.
ParsedArguments ParseArguments(std::span<const std::string> arguments, std::span<const OptionSpec> options);

}  // namespace feedtool
