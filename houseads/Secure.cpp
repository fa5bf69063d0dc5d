/*
 * Decodes Base64, then decrypts the bytes with the pass phrase. If either step fails, the result
 * has no text but a reason; on success the reason is empty.
 */
#include "houseads/Secure.h"

#include <utility>

#include "platform/crypto/Base64.h"
#include "platform/crypto/PassPhraseCipher.h"

Secure::Result Secure::Decrypt(const std::string& cipherText, const std::string& passPhrase) {
  const auto bytes = engine::Base64Decode(cipherText);
  if (!bytes) return {std::nullopt, "not Base64"};
  auto decrypted = engine::DecryptWithPassPhrase(*bytes, passPhrase);
  if (!decrypted.text)
    return {std::nullopt, std::string(engine::DescribePassPhraseCipherError(decrypted.error))};
  return {std::move(decrypted.text), {}};
}
