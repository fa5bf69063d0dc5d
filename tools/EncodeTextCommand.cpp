#include <ostream>

#include "tools/Commands.h"
#include "tools/CommandSupport.h"
#include "tools/FeedTextEncoding.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "encode-text";

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto input = NeedPhraseAndText(kName, arguments, err);
  if (!input.value) return input.exitCode;
  const auto& [phrase, text] = *input.value;
  // The flag is optional: Has gives false when it was not passed, and the text is then left in its
  // plain encrypted form.
  const auto encoded = EncodeFeedText(text, phrase, arguments.Has("--obfuscate"));
  if (!encoded) {
    err << "feedtool encode-text: encryption failed (random generator or key derivation)\n";
    return kExitFailure;
  }
  out << *encoded << "\n";
  return kExitOk;
}

}  // namespace

Command EncodeTextCommand() {
  return {kName,
          "encrypt a feed address or store id for the house-ad feed",
          "Usage: feedtool encode-text --pass-file FILE [--obfuscate] TEXT\n"
          "\n"
          "Prints TEXT in the house-ad feed's encrypted text form (the feed address of\n"
          "NewAd.fileUrl, or a store id in a feed item): Base64 of a random salt, a random IV\n"
          "and the Rijndael-256-CBC ciphertext under the pass phrase in FILE.\n"
          "\n"
          "  --obfuscate   write every K as ?-#-? and scatter *_* filler through the text;\n"
          "                the game undoes both before decoding.\n",
          {{"--pass-file", true}, {"--obfuscate", false}},
          Run};
}

}  // namespace feedtool
