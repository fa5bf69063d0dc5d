/*
 * Strips blanks, takes at most one sign, checks the digits and leaves the range check to
 * std::from_chars.
 */
#include "menu/DecimalText.h"

#include <charconv>
#include <string>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<std::int32_t> ParseDecimalInt(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches blank text and a lone sign alike.
  if (text.empty()) return std::nullopt;
  // A second sign stops here, so "+-5" is refused.
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  // The digits are parsed with their sign, so that the most negative value is in range.
  std::string signedDigits = (negative ? "-" : "") + std::string(text);
  std::int32_t value = 0;
  // from_chars accepts no leading plus, so only a minus is put back. "2147483648" gives a range
  // error, while "-2147483648" fits.
  auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
  if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
  return value;
}
