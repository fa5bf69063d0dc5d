/*
 * Chains the 32-byte block cipher in CBC mode and adds or strips the padding. Encryption pads a
 * copy of the plaintext and works on it in place; decryption writes to a separate buffer and looks
 * at the padding only once all blocks are done.
 */
#include "platform/crypto/Rijndael256Cbc.h"

#include <cstddef>

namespace engine {
namespace {

constexpr std::size_t kBlock = Rijndael256::kBlockSize;

void XorInto(std::uint8_t* target, const std::uint8_t* source) {
  for (std::size_t i = 0; i < kBlock; ++i) target[i] ^= source[i];
}

}  // namespace

std::vector<std::uint8_t> Rijndael256CbcEncrypt(const Rijndael256::Key& key, const Rijndael256::Block& iv,
                                                std::span<const std::uint8_t> plaintext) {
  const Rijndael256 cipher(key);
  // Ranges from 1 to 32: 33 bytes get 31 more, and 32 bytes get a whole extra block, so the last
  // byte is a padding count even then.
  const std::size_t padding = kBlock - plaintext.size() % kBlock;
  std::vector<std::uint8_t> out(plaintext.begin(), plaintext.end());
  out.insert(out.end(), padding, static_cast<std::uint8_t>(padding));

  const std::uint8_t* previous = iv.data();
  for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
    std::uint8_t* block = out.data() + offset;
    XorInto(block, previous);
    cipher.EncryptBlock(std::span<const std::uint8_t, kBlock>(block, kBlock),
                        std::span<std::uint8_t, kBlock>(block, kBlock));
    previous = block;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Rijndael256CbcDecrypt(const Rijndael256::Key& key,
                                                               const Rijndael256::Block& iv,
                                                               std::span<const std::uint8_t> ciphertext) {
  // Refusing empty input here also guarantees that out.back() below has a byte to read.
  if (ciphertext.empty() || ciphertext.size() % kBlock != 0) return std::nullopt;
  const Rijndael256 cipher(key);
  std::vector<std::uint8_t> out(ciphertext.size());
  const std::uint8_t* previous = iv.data();
  for (std::size_t offset = 0; offset < ciphertext.size(); offset += kBlock) {
    const std::uint8_t* in = ciphertext.data() + offset;
    std::uint8_t* block = out.data() + offset;
    cipher.DecryptBlock(std::span<const std::uint8_t, kBlock>(in, kBlock),
                        std::span<std::uint8_t, kBlock>(block, kBlock));
    XorInto(block, previous);
    // Chains on the ciphertext, not on the block just decrypted.
    previous = in;
  }

  const std::size_t padding = out.back();
  // With padding at most 32 and out at least 32 bytes long, the subtractions below cannot wrap.
  if (padding == 0 || padding > kBlock) return std::nullopt;
  for (std::size_t i = out.size() - padding; i < out.size(); ++i) {
    if (out[i] != padding) return std::nullopt;
  }
  out.resize(out.size() - padding);
  return out;
}

}  // namespace engine
