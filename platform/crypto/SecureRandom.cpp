/*
 * Returns a buffer filled by OpenSSL's generator, or nullopt; a count of zero gives an empty
 * vector, not a failure.
 */
#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>

namespace engine {

std::optional<std::vector<std::uint8_t>> SecureRandomBytes(std::size_t count) {
  // RAND_bytes takes an int, so a larger count would not survive the cast below.
  if (count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  std::vector<std::uint8_t> bytes(count);
  if (count != 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return std::nullopt;
  return bytes;
}

}  // namespace engine
