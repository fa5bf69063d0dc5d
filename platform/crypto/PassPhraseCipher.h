#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The byte layout shared by encoded ad unit ids and the house-ad feed's encrypted texts:
// salt (32 bytes), IV (32 bytes), then Rijndael-256-CBC ciphertext with PKCS#7 padding
// under the key PBKDF2-HMAC-SHA1(pass phrase, salt, 1000 iterations, 32 bytes).
namespace pass_phrase_cipher {
inline constexpr std::size_t kSaltSize = 32;
inline constexpr std::size_t kIvSize = 32;
inline constexpr std::size_t kKeySize = 32;
inline constexpr int kIterations = 1000;
}  // namespace pass_phrase_cipher

enum class PassPhraseCipherError {
  kNone,
  kTooShort,       // fewer bytes than salt and IV
  kNoCipherText,   // salt and IV only
  kPartialBlock,   // ciphertext not a whole number of blocks
  kKeyDerivation,  // OpenSSL failed to derive the key
  kBadPadding,     // wrong pass phrase or damaged data
  kNotUtf8,        // decrypted, but the result is not UTF-8 text
};

// A short English reason, for log lines; never contains key material.
std::string_view DescribePassPhraseCipherError(PassPhraseCipherError error);

struct PassPhraseDecryption {
  std::optional<std::string> text;  // set on success
  PassPhraseCipherError error = PassPhraseCipherError::kNone;
};

PassPhraseDecryption DecryptWithPassPhrase(std::span<const std::uint8_t> bytes, std::string_view passPhrase);

}  // namespace engine
