/*
 * Rebuilds the phrase on each call by XORing two tables byte by byte; nothing is cached here.
 */
#include "platform/crypto/BuildPassPhrase.h"

#include "platform/crypto/PassPhraseData.h"

namespace engine {

std::string BuildPassPhrase() {
  using namespace pass_phrase_data;
  std::string phrase(kLength, '\0');
  for (std::size_t i = 0; i < kLength; ++i) phrase[i] = static_cast<char>(kMasked[i] ^ kMask[i]);
  return phrase;
}

}  // namespace engine
