/*
 * Carries out encode-id, the counterpart of decode-id: it fetches the phrase and text, encodes the
 * text and prints the result. The salt and IV are random, so two runs with the same input print
 * different texts.
 */
#include <ostream>

#include "tools/Commands.h"
#include "tools/CommandSupport.h"
#include "tools/IdEncoding.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "encode-id";

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto input = NeedPhraseAndText(kName, arguments, err);
  if (!input.value) return input.exitCode;
  const auto& [phrase, text] = *input.value;
  const auto encoded = EncodeId(text, phrase);
  // An empty result means the encryption itself failed, not that the arguments were wrong, so it
  // exits with the failure code and prints no usage hint.
  if (!encoded) {
    err << "feedtool encode-id: encryption failed (random generator or key derivation)\n";
    return kExitFailure;
  }
  out << *encoded << "\n";
  return kExitOk;
}

}  // namespace

Command EncodeIdCommand() {
  return {kName,
          "encode an ad unit id for an AdUnitID field",
          "Usage: feedtool encode-id --pass-file FILE TEXT\n"
          "\n"
          "Prints TEXT (an ad unit id) in its encoded form: Base64 of a random 32-byte salt,\n"
          "a random 32-byte IV and the Rijndael-256-CBC ciphertext, keyed by PBKDF2-HMAC-SHA1\n"
          "of the pass phrase in FILE (31 printable ASCII characters). The game decodes it\n"
          "when built with the same pass phrase.\n",
          {{"--pass-file", true}},
          Run};
}

}  // namespace feedtool
