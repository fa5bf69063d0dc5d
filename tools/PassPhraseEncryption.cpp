/*
 * Derives a key from a pass phrase with PBKDF2-HMAC-SHA1, encrypts the text and packs salt, IV and
 * ciphertext into one buffer. The shorter overload only draws a random salt and IV and hands them
 * to the other, which does the cipher work. Salt and IV go in front unencrypted because decryption
 * needs them to derive the same key and start the CBC chain.
 */
#include "tools/PassPhraseEncryption.h"

#include <algorithm>

#include "platform/crypto/PassPhraseCipher.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256Cbc.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/crypto/SecureWipe.h"

namespace feedtool {

using namespace engine::pass_phrase_cipher;

std::optional<std::vector<std::uint8_t>> EncryptWithPassPhrase(std::string_view plaintext,
                                                               std::string_view passPhrase,
                                                               std::span<const std::uint8_t> salt,
                                                               std::span<const std::uint8_t> iv) {
  // The IV is copied whole into a fixed-size block below, so its length has to be settled here.
  if (salt.size() != kSaltSize || iv.size() != kIvSize) return std::nullopt;
  auto derived = engine::Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeySize);
  if (!derived) return std::nullopt;
  engine::Rijndael256::Key key;
  std::copy(derived->begin(), derived->end(), key.begin());
  // The key now exists twice; this clears the heap copy before the vector releases its memory.
  engine::SecureWipe(derived->data(), derived->size());
  engine::Rijndael256::Block block;
  std::copy(iv.begin(), iv.end(), block.begin());

  const auto* text = reinterpret_cast<const std::uint8_t*>(plaintext.data());
  const auto cipher = engine::Rijndael256CbcEncrypt(key, block, std::span(text, plaintext.size()));
  // The second copy can go only now, as the encryption above still needed it.
  engine::SecureWipe(key.data(), key.size());

  std::vector<std::uint8_t> out;
  out.reserve(kSaltSize + kIvSize + cipher.size());
  out.insert(out.end(), salt.begin(), salt.end());
  out.insert(out.end(), iv.begin(), iv.end());
  out.insert(out.end(), cipher.begin(), cipher.end());
  return out;
}

std::optional<std::vector<std::uint8_t>> EncryptWithPassPhrase(std::string_view plaintext,
                                                               std::string_view passPhrase) {
  const auto salt = engine::SecureRandomBytes(kSaltSize);
  const auto iv = engine::SecureRandomBytes(kIvSize);
  if (!salt || !iv) return std::nullopt;
  return EncryptWithPassPhrase(plaintext, passPhrase, *salt, *iv);
}

}  // namespace feedtool
