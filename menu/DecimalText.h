#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Reads a text as a 32-bit signed decimal integer: optional blanks around it, an optional sign,
// then digits only. Anything else ("12.5", "1e3", "", "abc", a value out of range) is nullopt.
std::optional<std::int32_t> ParseDecimalInt(std::string_view text);
