/*
 * Sorts a command's arguments into option values, flags and positionals in one pass from left to
 * right. Parsing stops at the first error and keeps what was read until then, so a caller has to
 * look at `error` before using the rest.
 */
#include "tools/CommandLine.h"

namespace feedtool {

std::optional<std::string> ParsedArguments::Value(std::string_view option) const {
  const auto it = values.find(option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

ParsedArguments ParseArguments(std::span<const std::string> arguments, std::span<const OptionSpec> options) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" is a positional, as is everything after "--".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      parsed.positionals.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      parsed.help = true;
      continue;
    }
    // Only the first "=" splits, so "--pass-file=a=b" gives the value "a=b". Without one, substr
    // takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const OptionSpec* spec = nullptr;
    for (const auto& option : options) {
      if (option.name == name) spec = &option;
    }
    if (spec == nullptr) {
      parsed.error = "unknown option '" + name + "'";
      return parsed;
    }
    if (!spec->takesValue) {
      if (equals != std::string::npos) {
        parsed.error = "option '" + name + "' takes no value";
        return parsed;
      }
      parsed.flags.insert(name);
    } else if (equals != std::string::npos) {
      parsed.values[name] = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Takes the next argument as it stands, even one that starts with "-", and the increment
      // keeps the loop from reading it again.
      parsed.values[name] = arguments[++i];
    } else {
      parsed.error = "option '" + name + "' needs a value";
      return parsed;
    }
  }
  return parsed;
}

}  // namespace feedtool
