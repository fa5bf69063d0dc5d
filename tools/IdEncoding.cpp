/*
 * Encrypts an ad unit id under a pass phrase and returns it as Base64, passing a failure on as
 * nullopt.
 */
#include "tools/IdEncoding.h"

#include "platform/crypto/Base64.h"
#include "tools/PassPhraseEncryption.h"

namespace feedtool {

std::optional<std::string> EncodeId(std::string_view id, std::string_view passPhrase) {
  const auto bytes = EncryptWithPassPhrase(id, passPhrase);
  if (!bytes) return std::nullopt;
  return engine::Base64Encode(*bytes);
}

}  // namespace feedtool
