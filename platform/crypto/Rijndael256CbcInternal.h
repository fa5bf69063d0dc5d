#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/crypto/RijndaelBlockCipher.h"

// Internal: the two ways of decrypting Rijndael-256-CBC, exposed so tests can run both.
namespace engine::rijndael_internal {

enum class CbcDecryptPath {
  kPortable,  // the table-driven block cipher, on every CPU
  kSsse3,     // 16-byte shuffles on x86-64 CPUs with SSSE3
  kAvx2,      // the same with the whole block in one 32-byte register, on CPUs with AVX2
};

// Whether this build and this CPU can run the path.
bool PathAvailable(CbcDecryptPath path);

// The fastest available path.
CbcDecryptPath FastestCbcDecryptPath();

// Decrypts `blocks` whole blocks of `in` into `out` (which may be `in`), chained from `iv`,
// without looking at padding, on kSsse3 or kAvx2, which must be available.
void VectorCbcDecryptBlocks(CbcDecryptPath path, const Rijndael256& cipher, const std::uint8_t* iv,
                            const std::uint8_t* in, std::uint8_t* out, std::size_t blocks);

// Rijndael256CbcDecrypt on a chosen path; an unavailable one falls back to the portable path.
std::optional<std::vector<std::uint8_t>> Rijndael256CbcDecryptWith(CbcDecryptPath path,
                                                                   const Rijndael256::Key& key,
                                                                   const Rijndael256::Block& iv,
                                                                   std::span<const std::uint8_t> ciphertext);

}  // namespace engine::rijndael_internal
