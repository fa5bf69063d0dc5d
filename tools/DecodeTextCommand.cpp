/*
 * Carries out decode-text: it fetches the phrase and text, undoes the substitution, decrypts, and
 * prints either the plaintext or the reason for the failure.
 */
#include <ostream>

#include "houseads/NewCrypt.h"
#include "houseads/Secure.h"
#include "tools/Commands.h"
#include "tools/CommandSupport.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "decode-text";

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto input = NeedPhraseAndText(kName, arguments, err);
  if (!input.value) return input.exitCode;
  const auto& [phrase, text] = *input.value;
  const auto result = Secure::Decrypt(NewCrypt::RemoveSubstitution(text), phrase);
  if (!result.text) {
    err << "feedtool decode-text: the text does not decrypt with this pass phrase (" << result.failure
        << ")\n";
    return kExitFailure;
  }
  out << *result.text << "\n";
  return kExitOk;
}

}  // namespace

Command DecodeTextCommand() {
  return {kName,
          "decrypt a text of the house-ad feed as the game does",
          "Usage: feedtool decode-text --pass-file FILE TEXT\n"
          "\n"
          "Prints the plaintext of TEXT, a text in the house-ad feed's encrypted form,\n"
          "plain or obfuscated. Exits with 1 when it does not decrypt with the pass phrase\n"
          "in FILE.\n",
          {{"--pass-file", true}},
          Run};
}

}  // namespace feedtool
