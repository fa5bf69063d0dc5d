#pragma once
#include <optional>
#include <string>

// The cryptography of the house-ad feed's encrypted texts: Base64 of salt, IV and
// Rijndael-256-CBC ciphertext under a key derived from the pass phrase.
class Secure {
 public:
  struct Result {
    std::optional<std::string> text;  // the plaintext, on success
    std::string failure;              // why there is none; never holds key material
  };

  static Result Decrypt(const std::string& cipherText, const std::string& passPhrase);
};
