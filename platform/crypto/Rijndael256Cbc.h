#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/RijndaelBlockCipher.h"

namespace engine {

// Rijndael with a 256-bit block and key in CBC mode with PKCS#7 padding.

// Always succeeds: the result is the padded plaintext, 1 to 32 bytes longer than it.
std::vector<std::uint8_t> Rijndael256CbcEncrypt(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                                std::span<const std::uint8_t> plaintext);

// Fails (nullopt) on an empty ciphertext, one that is not whole blocks, or bad padding.
std::optional<std::vector<std::uint8_t>> Rijndael256CbcDecrypt(const Rijndael256::Key& key,
                                                               const Rijndael256::Block& iv,
                                                               std::span<const std::uint8_t> ciphertext);

}  // namespace engine
