/*
 * Converts between hex text, byte vectors and fixed-size arrays for the crypto tests. Vectors are
 * the common form: FromHex and Bytes make them, ToHex prints them for comparison, and ToArray
 * turns them into keys and blocks.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crypto_test {

inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
  std::vector<std::uint8_t> out;
  // Reads two digits at a time and ignores an odd digit at the end.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A char pointer argument ends at its first NUL; pass a string or view with a length to keep such
// bytes.
inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

template <class Array>
Array ToArray(const std::vector<std::uint8_t>& bytes) {
  Array out{};
  // Short input leaves zeros at the end and long input is cut, without any error.
  for (std::size_t i = 0; i < out.size() && i < bytes.size(); ++i) out[i] = bytes[i];
  return out;
}

}  // namespace crypto_test
