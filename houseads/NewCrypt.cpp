/*
 * Turns an encrypted feed text into plaintext: it undoes the character substitution, then lets
 * Secure decode and decrypt the rest with the pass phrase. A failure ends as a logged reason and
 * an empty optional.
 */
#include "houseads/NewCrypt.h"

#include <string_view>

#include "houseads/Secure.h"
#include "platform/core/Log.h"
#include "platform/crypto/BuildPassPhrase.h"

namespace {

// Every non-overlapping occurrence, left to right, in one pass.
std::string ReplaceAll(const std::string& text, std::string_view from, std::string_view to) {
  // The searched text must not be empty, or start would stop advancing and the loop would not end.
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start)) {
    out.append(text, start, hit - start);
    out.append(to);
    start = hit + from.size();
  }
  out.append(text, start);
  return out;
}

}  // namespace

std::optional<std::string> NewCrypt::Decrypt(const std::string& data) {
  auto result = Secure::Decrypt(RemoveSubstitution(data), myepcode());
  if (!result.text) {
    engine::Debug::LogWarning("NewCrypt: an encrypted house-ad text does not decrypt (" + result.failure +
                              ")");
  }
  return std::move(result.text);
}

std::string NewCrypt::RemoveSubstitution(const std::string& data) {
  // The inner call runs first: "a?-#-?b*_*c" becomes "aKb*_*c", then "aKbc".
  return ReplaceAll(ReplaceAll(data, "?-#-?", "K"), "*_*", "");
}

const std::string& NewCrypt::myepcode() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const std::string phrase = engine::BuildPassPhrase();
  return phrase;
}
