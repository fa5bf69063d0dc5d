#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Standard Base64: alphabet A-Z a-z 0-9 + /, "=" padding to a multiple of 4 characters.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// Strict: accepts exactly what Base64Encode produces. Fails (nullopt) on a length that is
// not a multiple of 4, any character outside the alphabet (white space included), "="
// anywhere but the last one or two places, or unused bits of the last character set.
// The empty text decodes to no bytes.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
