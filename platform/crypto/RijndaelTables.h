#pragma once
#include <array>
#include <cstdint>

// Lookup tables of the Rijndael round, computed at compile time from GF(2^8)
// arithmetic (polynomial x^8 + x^4 + x^3 + x + 1) so that no table is typed by hand.
// A column is a 32-bit word with row 0 in the most significant byte.
namespace engine::rijndael_tables {

constexpr std::uint8_t Times2(std::uint8_t x) {
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  while (b != 0) {
    if (b & 1) product ^= a;
    a = Times2(a);
    b >>= 1;
  }
  return product;
}

constexpr std::uint8_t Inverse(std::uint8_t x) {
  // x^254 is the multiplicative inverse; 0 maps to 0.
  std::uint8_t result = 1;
  std::uint8_t power = x;
  for (int exponent = 254; exponent != 0; exponent >>= 1) {
    if (exponent & 1) result = Multiply(result, power);
    power = Multiply(power, power);
  }
  return x == 0 ? 0 : result;
}

constexpr std::uint8_t RotateLeft(std::uint8_t x, int n) {
  return static_cast<std::uint8_t>((x << n) | (x >> (8 - n)));
}

constexpr std::array<std::uint8_t, 256> MakeSBox() {
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
    box[x] = static_cast<std::uint8_t>(b ^ RotateLeft(b, 1) ^ RotateLeft(b, 2) ^ RotateLeft(b, 3) ^
                                       RotateLeft(b, 4) ^ 0x63);
  }
  return box;
}

inline constexpr std::array<std::uint8_t, 256> kSBox = MakeSBox();

constexpr std::array<std::uint8_t, 256> MakeInverseSBox() {
  std::array<std::uint8_t, 256> box{};
  for (int x = 0; x < 256; ++x) box[kSBox[x]] = static_cast<std::uint8_t>(x);
  return box;
}

inline constexpr std::array<std::uint8_t, 256> kInverseSBox = MakeInverseSBox();

constexpr std::uint32_t RotateRight(std::uint32_t word, int bits) {
  return (word >> bits) | (word << (32 - bits));
}

constexpr std::uint32_t Column(std::uint8_t r0, std::uint8_t r1, std::uint8_t r2, std::uint8_t r3) {
  return (std::uint32_t{r0} << 24) | (std::uint32_t{r1} << 16) | (std::uint32_t{r2} << 8) | r3;
}

// SubBytes and MixColumns of one byte in row 0, rotated right by 8 * row for the other rows.
constexpr std::array<std::uint32_t, 256> MakeEncryptTable(int row) {
  std::array<std::uint32_t, 256> table{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kSBox[x];
    const std::uint32_t column = Column(Multiply(s, 2), s, s, Multiply(s, 3));
    table[x] = row == 0 ? column : RotateRight(column, 8 * row);
  }
  return table;
}

// InvSubBytes and InvMixColumns, laid out like the encryption tables.
constexpr std::array<std::uint32_t, 256> MakeDecryptTable(int row) {
  std::array<std::uint32_t, 256> table{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kInverseSBox[x];
    const std::uint32_t column =
        Column(Multiply(s, 0x0e), Multiply(s, 0x09), Multiply(s, 0x0d), Multiply(s, 0x0b));
    table[x] = row == 0 ? column : RotateRight(column, 8 * row);
  }
  return table;
}

inline constexpr std::array<std::array<std::uint32_t, 256>, 4> kEncrypt = {
    MakeEncryptTable(0), MakeEncryptTable(1), MakeEncryptTable(2), MakeEncryptTable(3)};
inline constexpr std::array<std::array<std::uint32_t, 256>, 4> kDecrypt = {
    MakeDecryptTable(0), MakeDecryptTable(1), MakeDecryptTable(2), MakeDecryptTable(3)};

static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7c && kSBox[0x53] == 0xed);
static_assert(kInverseSBox[0x63] == 0x00);

}  // namespace engine::rijndael_tables
