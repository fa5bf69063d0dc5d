/*
 * Encrypts a text under a pass phrase, writes the bytes as Base64 and, on request, runs that
 * through a seeded random rewriting.
 */
#include "tools/FeedTextEncoding.h"

#include <random>

#include "platform/crypto/Base64.h"
#include "tools/PassPhraseEncryption.h"

namespace feedtool {

std::optional<std::string> EncodeFeedText(std::string_view text, std::string_view passPhrase,
                                          bool obfuscate) {
  const auto bytes = EncryptWithPassPhrase(text, passPhrase);
  if (!bytes) return std::nullopt;
  std::string base64 = engine::Base64Encode(*bytes);
  if (!obfuscate) return base64;
  return ObfuscateFeedText(base64, std::random_device{}());
}

std::string ObfuscateFeedText(std::string_view base64, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution filler(0.15);
  std::string out;
  out.reserve(base64.size() * 2);
  bool anyFiller = false;
  for (char c : base64) {
    // The draw comes before the character is written, so filler lands in front of a whole "?-#-?".
    if (filler(random)) {
      out += "*_*";
      anyFiller = true;
    }
    if (c == 'K') {
      out += "?-#-?";
    } else {
      out += c;
    }
  }
  // Covers a loop that drew no filler, as with an empty text, which becomes just "*_*".
  if (!anyFiller || filler(random)) out += "*_*";
  return out;
}

}  // namespace feedtool
