/*
 * Turns parsed arguments into the values a command needs, or into a printed error and an exit
 * code. Callers test `value` and end with `exitCode` when it is empty. The combined check runs the
 * two single ones in turn and stops at the first failure, so one run reports one problem.
 */
#include "tools/CommandSupport.h"

#include <ostream>

#include "tools/Command.h"
#include "tools/PassFile.h"

namespace feedtool {

void PrintUsageError(std::string_view command, std::string_view message, std::ostream& err) {
  err << "feedtool " << command << ": " << message << "\n"
      << "Try 'feedtool " << command << " --help'.\n";
}

Needed NeedPassPhrase(std::string_view command, const ParsedArguments& arguments, std::ostream& err) {
  const auto path = arguments.Value("--pass-file");
  if (!path) {
    PrintUsageError(command, "--pass-file is required", err);
    return {std::nullopt, kExitUsage};
  }
  auto file = ReadPassFile(*path);
  // The option was given but its file is unusable, so this ends with code 1 and no help hint.
  if (!file) {
    err << "feedtool " << command << ": " << file.error() << "\n";
    return {std::nullopt, kExitFailure};
  }
  return {std::move(*file), kExitOk};
}

Needed NeedSingleText(std::string_view command, const ParsedArguments& arguments, std::ostream& err) {
  // Counts arguments only: an empty string among the positionals still passes as the TEXT.
  if (arguments.positionals.size() != 1) {
    PrintUsageError(command, arguments.positionals.empty() ? "TEXT is missing" : "expected exactly one TEXT",
                    err);
    return {std::nullopt, kExitUsage};
  }
  return {arguments.positionals.front(), kExitOk};
}

NeededPhraseAndText NeedPhraseAndText(std::string_view command, const ParsedArguments& arguments,
                                      std::ostream& err) {
  auto phrase = NeedPassPhrase(command, arguments, err);
  if (!phrase.value) return {std::nullopt, phrase.exitCode};
  auto text = NeedSingleText(command, arguments, err);
  if (!text.value) return {std::nullopt, text.exitCode};
  return {PhraseAndText{std::move(*phrase.value), std::move(*text.value)}, kExitOk};
}

}  // namespace feedtool
