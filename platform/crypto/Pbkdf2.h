#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// PBKDF2 of RFC 2898 with HMAC-SHA1 (OpenSSL). The password is taken as its bytes
// (UTF-8 for text). Fails (nullopt) only if iterations or length are zero or OpenSSL fails.
std::optional<std::vector<std::uint8_t>> Pbkdf2HmacSha1(std::string_view password,
                                                        std::span<const std::uint8_t> salt, int iterations,
                                                        std::size_t length);

}  // namespace engine
