#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// Cryptographically secure random bytes from OpenSSL; nullopt if its generator fails.
std::optional<std::vector<std::uint8_t>> SecureRandomBytes(std::size_t count);

}  // namespace engine
