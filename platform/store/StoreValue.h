#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

// One stored value: a 32-bit integer, a 32-bit float or text. The index is the value's kind.
using StoreValue = std::variant<std::int32_t, float, std::string>;

// Hashes std::string, std::string_view and const char* alike, so that lookups by a view or a
// literal find the entry without building a std::string.
struct TransparentStringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

using StoreMap = std::unordered_map<std::string, StoreValue, TransparentStringHash, std::equal_to<>>;

}  // namespace engine
