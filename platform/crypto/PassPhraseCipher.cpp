/*
 * Decrypts bytes laid out as salt, IV and ciphertext, with a key derived from the pass phrase and
 * that salt. The length checks come first, so malformed input is turned away before the key
 * derivation. Decryption and a UTF-8 check follow, and a failure at any stage returns no text and
 * the error naming that stage.
 */
#include "platform/crypto/PassPhraseCipher.h"

#include <algorithm>

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256Cbc.h"
#include "platform/crypto/SecureWipe.h"
#include "platform/crypto/Utf8.h"

namespace engine {

using namespace pass_phrase_cipher;

// The views point at string literals, so they stay valid for the life of the program.
std::string_view DescribePassPhraseCipherError(PassPhraseCipherError error) {
  switch (error) {
    case PassPhraseCipherError::kNone: return "no error";
    case PassPhraseCipherError::kTooShort: return "too short to hold salt and IV";
    case PassPhraseCipherError::kNoCipherText: return "no ciphertext after salt and IV";
    case PassPhraseCipherError::kPartialBlock: return "ciphertext is not a whole number of 32-byte blocks";
    case PassPhraseCipherError::kKeyDerivation: return "key derivation failed";
    case PassPhraseCipherError::kBadPadding: return "bad padding (wrong pass phrase or damaged data)";
    case PassPhraseCipherError::kNotUtf8: return "decrypted bytes are not UTF-8 text (wrong pass phrase?)";
  }
  return "unknown error";
}

PassPhraseDecryption DecryptWithPassPhrase(std::span<const std::uint8_t> bytes, std::string_view passPhrase) {
  auto fail = [](PassPhraseCipherError error) { return PassPhraseDecryption{std::nullopt, error}; };
  // Input of exactly salt plus IV size passes this check and is reported as kNoCipherText below.
  if (bytes.size() < kSaltSize + kIvSize) return fail(PassPhraseCipherError::kTooShort);
  const auto salt = bytes.subspan(0, kSaltSize);
  const auto ciphertext = bytes.subspan(kSaltSize + kIvSize);
  if (ciphertext.empty()) return fail(PassPhraseCipherError::kNoCipherText);
  if (ciphertext.size() % Rijndael256::kBlockSize != 0) return fail(PassPhraseCipherError::kPartialBlock);

  auto derived = Pbkdf2HmacSha1(passPhrase, salt, kIterations, kKeySize);
  if (!derived) return fail(PassPhraseCipherError::kKeyDerivation);
  Rijndael256::Key key;
  // std::copy does not check the destination, so kKeySize must not exceed the size of
  // Rijndael256::Key.
  std::copy(derived->begin(), derived->end(), key.begin());
  SecureWipe(derived->data(), derived->size());
  Rijndael256::Block iv;
  std::copy_n(bytes.begin() + kSaltSize, kIvSize, iv.begin());

  auto plain = Rijndael256CbcDecrypt(key, iv, ciphertext);
  // Wiped before the result is tested, so the key is also cleared when decryption fails.
  SecureWipe(key.data(), key.size());
  if (!plain) return fail(PassPhraseCipherError::kBadPadding);
  std::string text(plain->begin(), plain->end());
  // A wrong key can by chance produce well-formed padding; the UTF-8 check is a second test that
  // catches garbage which got past the first.
  if (!IsValidUtf8(text)) return fail(PassPhraseCipherError::kNotUtf8);
  return {std::move(text), PassPhraseCipherError::kNone};
}

}  // namespace engine
