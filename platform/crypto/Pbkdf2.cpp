/*
 * Turns a password and salt into a key of the requested length with one OpenSSL call, once every
 * size is known to fit that call's int parameters.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <limits>

namespace engine {

std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view password,
                                                        std::span<const std::uint8_t> salt, int iterations,
                                                        std::size_t length) {
  constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
  // Negative iteration counts are refused along with zero. The size checks must precede the casts
  // below, because a size_t above INT_MAX would change value when converted to int.
  if (iterations <= 0 || length == 0 || length > kMax || password.size() > kMax || salt.size() > kMax) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> key(length);
  // OpenSSL wants a non-null salt pointer even for an empty salt.
  static const std::uint8_t kNoSalt = 0;
  const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   salt.empty() ? &kNoSalt : salt.data(), static_cast<int>(salt.size()),
                                   iterations, EVP_sha1(), static_cast<int>(length), key.data());
  if (ok != 1) return std::nullopt;
  return key;
}

}  // namespace engine
