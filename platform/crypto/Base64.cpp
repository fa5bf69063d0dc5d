/*
 * Converts bytes to Base64 text and back in units of 6 bits. The encoder packs three bytes into a
 * 24-bit group and emits four characters; the decoder shifts characters into a small bit buffer
 * and takes out a byte whenever 8 bits are there. The decode table is computed at compile time
 * from the encoder's alphabet, so the two cannot disagree. A decoding failure returns nullopt,
 * without partial output.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace engine {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot clash with a decoded value, as those run from 0 to 63.
constexpr std::uint8_t kInvalid = 0xff;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<std::uint8_t, 256> kDecode = MakeDecodeTable();

// Plain char may be signed; without the cast a byte above 127 could become a negative index.
std::uint8_t Sextet(char c) { return kDecode[static_cast<unsigned char>(c)]; }

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Exact output size, counting a partial group as a full one: 4 bytes give (4 + 2) / 3 * 4 = 8
  // characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group =
        (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    // The 8 bits fill one character and the top of a second, whose low four bits stay zero: 0xFF
    // becomes "/w==".
    const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += kAlphabet[(group >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // A non-empty text has at least 4 characters after the length check, so the second-last one
  // exists.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const std::size_t dataChars = text.size() - padding;

  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (std::size_t i = 0; i < dataChars; ++i) {
    const std::uint8_t sextet = Sextet(text[i]);
    if (sextet == kInvalid) return std::nullopt;  // also catches "=" before the padding
    bits = (bits << 6) | sextet;
    bitCount += 6;
    // At most 6 bits are waiting when 6 more arrive, so the buffer never holds over 12 bits and
    // yields at most one byte per character.
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
      // Drops the bits just written, leaving only unused ones for the final check: "/w==" ends
      // with 0 here, while "/x==" ends with 1 and is refused.
      bits &= (1u << bitCount) - 1;
    }
  }
  // What is left over are the unused low bits of the last character: a canonical
  // encoding leaves them zero.
  if (bits != 0) return std::nullopt;
  return out;
}

}  // namespace engine
