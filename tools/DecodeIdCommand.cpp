/*
 * Carries out decode-id: it fetches the phrase and text, checks the text's shape and decodes it
 * only if it looks like Base64. The result goes to `out` and complaints go to `err`, so the output
 * can be piped on its own.
 */
#include <ostream>

#include "ads/SMID.h"
#include "tools/Commands.h"
#include "tools/CommandSupport.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "decode-id";

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto input = NeedPhraseAndText(kName, arguments, err);
  if (!input.value) return input.exitCode;
  const auto& [phrase, text] = *input.value;
  const SMID::IOD decoder(phrase);
  // Comes before decoding so that an id written in plain form is printed unchanged and counts as
  // success, not as a failed decode.
  if (!decoder.IsBase64(text)) {
    out << text << "\n";
    return kExitOk;
  }
  const SMID::IOD::Decoded decoded = decoder.Decode(text);
  if (!decoded.id) {
    err << "feedtool decode-id: the text looks like an encoded id but does not decode with this pass phrase ("
        << decoded.why << "); the game would request nothing with it\n";
    return kExitFailure;
  }
  out << *decoded.id << "\n";
  return kExitOk;
}

}  // namespace

// The values follow the order of Command's fields; `true` tells the parser that --pass-file takes
// a value.
Command DecodeIdCommand() {
  return {kName,
          "decode an ad unit id as the game does",
          "Usage: feedtool decode-id --pass-file FILE TEXT\n"
          "\n"
          "Prints the ad unit id the game requests with for TEXT: the decoded id when TEXT\n"
          "has the shape of Base64, else TEXT unchanged. Exits with 1 when TEXT has the\n"
          "shape of Base64 but does not decode with the pass phrase in FILE.\n",
          {{"--pass-file", true}},
          Run};
}

}  // namespace feedtool
