#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace feedtool {

// The inverse of engine::DecryptWithPassPhrase: salt | IV | Rijndael-256-CBC ciphertext.
// Salt and IV must be 32 bytes each; nullopt otherwise or if key derivation fails.
std::optional<std::vector<std::uint8_t>> EncryptWithPassPhrase(std::string_view plaintext,
                                                               std::string_view passPhrase,
                                                               std::span<const std::uint8_t> salt,
                                                               std::span<const std::uint8_t> iv);

// The same with a fresh random salt and IV from OpenSSL's generator.
std::optional<std::vector<std::uint8_t>> EncryptWithPassPhrase(std::string_view plaintext,
                                                               std::string_view passPhrase);

}  // namespace feedtool
