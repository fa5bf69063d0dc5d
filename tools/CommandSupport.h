#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "tools/CommandLine.h"

namespace feedtool {

// Helpers the commands share. Each prints its own error to `err` and returns nullopt
// together with the exit code to end with.
struct Needed {
  std::optional<std::string> value;
  int exitCode = 0;
};

// The pass phrase of --pass-file: a usage error when the option is missing, a failure
// when the file does not hold a valid pass phrase.
Needed NeedPassPhrase(std::string_view command, const ParsedArguments& arguments, std::ostream& err);

// The one TEXT argument; a usage error when there is none or more than one.
Needed NeedSingleText(std::string_view command, const ParsedArguments& arguments, std::ostream& err);

// The pass phrase and the one TEXT argument, checked in that order.
struct PhraseAndText {
  std::string phrase;
  std::string text;
};
struct NeededPhraseAndText {
  std::optional<PhraseAndText> value;
  int exitCode = 0;
};
NeededPhraseAndText NeedPhraseAndText(std::string_view command, const ParsedArguments& arguments,
                                      std::ostream& err);

void PrintUsageError(std::string_view command, std::string_view message, std::ostream& err);

}  // namespace feedtool
