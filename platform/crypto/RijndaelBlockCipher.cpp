/*
 * Encrypts and decrypts single blocks of four or eight 32-bit columns with a 256-bit key. The
 * constructor expands the key into two schedules, one for each direction, and the block functions
 * only read them. A block is loaded into columns, XORed with the first round key, taken through 13
 * table rounds and a last round without column mixing, then stored. Decryption follows the same
 * path with the inverse tables, over a schedule already reversed and transformed for it. The
 * eight-column decryption has its own unrolled body, which must give the same result as the
 * generic template.
 */
#include "platform/crypto/RijndaelBlockCipher.h"

#include <utility>

#include "platform/crypto/RijndaelTables.h"
#include "platform/crypto/SecureWipe.h"

namespace engine {
namespace {

using namespace rijndael_tables;

// Row 0 goes into the top byte, as the tables expect: bytes 01 02 03 04 give 0x01020304 whatever
// the host's byte order.
constexpr std::uint32_t LoadColumn(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

constexpr void StoreColumn(std::uint32_t word, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(word >> 24);
  p[1] = static_cast<std::uint8_t>(word >> 16);
  p[2] = static_cast<std::uint8_t>(word >> 8);
  p[3] = static_cast<std::uint8_t>(word);
}

constexpr std::uint32_t SubWord(std::uint32_t w) {
  return Column(kSBox[w >> 24], kSBox[(w >> 16) & 0xff], kSBox[(w >> 8) & 0xff], kSBox[w & 0xff]);
}

constexpr std::uint32_t InvMixColumn(std::uint32_t w) {
  // The decryption tables apply InvSubBytes first; SubBytes beforehand cancels it.
  return kDecrypt[0][kSBox[w >> 24]] ^ kDecrypt[1][kSBox[(w >> 16) & 0xff]] ^
         kDecrypt[2][kSBox[(w >> 8) & 0xff]] ^ kDecrypt[3][kSBox[w & 0xff]];
}

// The rounds are inlined into the block functions so the state stays in registers.

// How far ShiftRows moves rows 1, 2 and 3 to the left; it depends on the block width.
template <std::size_t Nb>
struct RowShifts;
template <>
struct RowShifts<4> {
  static constexpr std::size_t k1 = 1, k2 = 2, k3 = 3;
};
template <>
struct RowShifts<8> {
  static constexpr std::size_t k1 = 1, k2 = 3, k3 = 4;
};

// One lookup substitutes and mixes a single byte, while the column it is taken from does the row
// shift. With Nb = 8, column 6 takes rows 1, 2 and 3 from columns 7, 1 and 2. `s` and `t` must not
// overlap, since a new column still needs old ones that would already be overwritten.
template <std::size_t Nb, std::size_t... J>
[[gnu::always_inline]] inline void EncryptRound(const std::uint32_t* s, std::uint32_t* t,
                                                const std::uint32_t* rk, std::index_sequence<J...>) {
  using R = RowShifts<Nb>;
  ((t[J] = kEncrypt[0][s[J] >> 24] ^ kEncrypt[1][(s[(J + R::k1) % Nb] >> 16) & 0xff] ^
           kEncrypt[2][(s[(J + R::k2) % Nb] >> 8) & 0xff] ^ kEncrypt[3][s[(J + R::k3) % Nb] & 0xff] ^ rk[J]),
   ...);
}

// The final round has no MixColumns, so it uses the bare S-box; the kEncrypt tables would mix the
// columns as well.
template <std::size_t Nb, std::size_t... J>
[[gnu::always_inline]] inline void EncryptLastRound(const std::uint32_t* s, std::uint32_t* t,
                                                    const std::uint32_t* rk, std::index_sequence<J...>) {
  using R = RowShifts<Nb>;
  ((t[J] = Column(kSBox[s[J] >> 24], kSBox[(s[(J + R::k1) % Nb] >> 16) & 0xff],
                  kSBox[(s[(J + R::k2) % Nb] >> 8) & 0xff], kSBox[s[(J + R::k3) % Nb] & 0xff]) ^
           rk[J]),
   ...);
}

// The inverse shift moves rows to the right: column J takes row r from column J - shift.
template <std::size_t Nb, std::size_t... J>
[[gnu::always_inline]] inline void DecryptRound(const std::uint32_t* s, std::uint32_t* t,
                                                const std::uint32_t* rk, std::index_sequence<J...>) {
  using R = RowShifts<Nb>;
  ((t[J] = kDecrypt[0][s[J] >> 24] ^ kDecrypt[1][(s[(J + Nb - R::k1) % Nb] >> 16) & 0xff] ^
           kDecrypt[2][(s[(J + Nb - R::k2) % Nb] >> 8) & 0xff] ^
           kDecrypt[3][s[(J + Nb - R::k3) % Nb] & 0xff] ^ rk[J]),
   ...);
}

template <std::size_t Nb, std::size_t... J>
[[gnu::always_inline]] inline void DecryptLastRound(const std::uint32_t* s, std::uint32_t* t,
                                                    const std::uint32_t* rk, std::index_sequence<J...>) {
  using R = RowShifts<Nb>;
  ((t[J] = Column(kInverseSBox[s[J] >> 24], kInverseSBox[(s[(J + Nb - R::k1) % Nb] >> 16) & 0xff],
                  kInverseSBox[(s[(J + Nb - R::k2) % Nb] >> 8) & 0xff],
                  kInverseSBox[s[(J + Nb - R::k3) % Nb] & 0xff]) ^
           rk[J]),
   ...);
}

}  // namespace

// Each schedule word depends on the one before it and the one eight places back, so the words must
// be filled in ascending order, and the decryption keys can only be derived once all of them
// exist.
template <std::size_t Nb>
RijndaelBlockCipher<Nb>::RijndaelBlockCipher(const Key& key) {
  constexpr std::size_t kKeyWords = kKeySize / 4;
  for (std::size_t i = 0; i < kKeyWords; ++i) encryptKeys_[i] = LoadColumn(key.data() + 4 * i);
  std::uint8_t roundConstant = 1;
  for (std::size_t i = kKeyWords; i < kScheduleWords; ++i) {
    std::uint32_t temp = encryptKeys_[i - 1];
    // Every eighth word is rotated by one byte (0x01020304 becomes 0x02030401), substituted and
    // given a round constant. Nb = 8 has 120 words and so uses 14 constants, which pass 0x80;
    // Times2 then reduces the next one to 0x1b. Nb = 4 has 60 words and uses seven.
    if (i % kKeyWords == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{roundConstant} << 24);
      roundConstant = Times2(roundConstant);
    } else if (i % kKeyWords == 4) {
      // A 256-bit key takes a second substitution halfway through each group of eight words, at
      // words 12, 20 and so on, without rotation or constant.
      temp = SubWord(temp);
    }
    encryptKeys_[i] = encryptKeys_[i - kKeyWords] ^ temp;
  }

  for (std::size_t round = 0; round <= kRounds; ++round) {
    for (std::size_t j = 0; j < Nb; ++j) {
      // Only the rounds are reversed, not the columns inside them: decryption round 0 takes the
      // key of encryption round 14, round 1 that of round 13.
      const std::uint32_t word = encryptKeys_[(kRounds - round) * Nb + j];
      // DecryptRound adds its key after the inverse mixing, so the inner keys must be mixed too;
      // this works because the mixing is linear over XOR. The first and last keys are added with
      // no mixing and stay as they are.
      const bool inner = round != 0 && round != kRounds;
      decryptKeys_[round * Nb + j] = inner ? InvMixColumn(word) : word;
    }
  }
}

template <std::size_t Nb>
RijndaelBlockCipher<Nb>::~RijndaelBlockCipher() {
  // The size is that of the whole array in bytes, not its word count. A copied cipher holds its
  // own schedules and wipes them itself.
  SecureWipe(encryptKeys_.data(), sizeof(encryptKeys_));
  SecureWipe(decryptKeys_.data(), sizeof(decryptKeys_));
}

template <std::size_t Nb>
void RijndaelBlockCipher<Nb>::EncryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                                           std::span<std::uint8_t, kBlockSize> out) const {
  constexpr auto columns = std::make_index_sequence<Nb>{};
  std::uint32_t s[Nb];
  std::uint32_t t[Nb];
  const std::uint32_t* rk = encryptKeys_.data();
  // All of the input is read into `s` before anything is stored, which is what lets `in` and `out`
  // be the same block.
  for (std::size_t j = 0; j < Nb; ++j) s[j] = LoadColumn(in.data() + 4 * j) ^ rk[j];
  for (std::size_t round = 1; round < kRounds; round += 2) {
    EncryptRound<Nb>(s, t, rk + round * Nb, columns);
    // Rounds swap the roles of `s` and `t` instead of copying. With 14 rounds the break comes
    // after round 13, so the state ends in `t`; an odd kRounds would leave it in `s` and the last
    // round would read the wrong array.
    if (round + 1 == kRounds) break;
    EncryptRound<Nb>(t, s, rk + (round + 1) * Nb, columns);
  }
  // 13 inner rounds leave the state in t.
  EncryptLastRound<Nb>(t, s, rk + kRounds * Nb, columns);
  for (std::size_t j = 0; j < Nb; ++j) StoreColumn(s[j], out.data() + 4 * j);
}

template <std::size_t Nb>
void RijndaelBlockCipher<Nb>::DecryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                                           std::span<std::uint8_t, kBlockSize> out) const {
  constexpr auto columns = std::make_index_sequence<Nb>{};
  std::uint32_t s[Nb];
  std::uint32_t t[Nb];
  const std::uint32_t* rk = decryptKeys_.data();
  // The first decryption key is the last encryption key, so this XOR undoes the final step of
  // EncryptBlock.
  for (std::size_t j = 0; j < Nb; ++j) s[j] = LoadColumn(in.data() + 4 * j) ^ rk[j];
  for (std::size_t round = 1; round < kRounds; round += 2) {
    DecryptRound<Nb>(s, t, rk + round * Nb, columns);
    if (round + 1 == kRounds) break;
    DecryptRound<Nb>(t, s, rk + (round + 1) * Nb, columns);
  }
  DecryptLastRound<Nb>(t, s, rk + kRounds * Nb, columns);
  for (std::size_t j = 0; j < Nb; ++j) StoreColumn(s[j], out.data() + 4 * j);
}

// Replaces the generic body for Nb = 8 only, so a change to the round logic above has to be made
// here as well.
template <>
void RijndaelBlockCipher<8>::DecryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                                          std::span<std::uint8_t, kBlockSize> out) const {
  // Written out over named columns: the compiler keeps far more of the state in registers
  // than with arrays.
  const std::uint32_t* rk = decryptKeys_.data();
  const auto& T0 = kDecrypt[0];
  const auto& T1 = kDecrypt[1];
  const auto& T2 = kDecrypt[2];
  const auto& T3 = kDecrypt[3];
  std::uint32_t s0 = LoadColumn(in.data()) ^ rk[0], s1 = LoadColumn(in.data() + 4) ^ rk[1],
                s2 = LoadColumn(in.data() + 8) ^ rk[2], s3 = LoadColumn(in.data() + 12) ^ rk[3],
                s4 = LoadColumn(in.data() + 16) ^ rk[4], s5 = LoadColumn(in.data() + 20) ^ rk[5],
                s6 = LoadColumn(in.data() + 24) ^ rk[6], s7 = LoadColumn(in.data() + 28) ^ rk[7];
  std::uint32_t t0, t1, t2, t3, t4, t5, t6, t7;
#define OFFROAD_DCOL(d, a, b, c, e, k) \
  d = T0[a >> 24] ^ T1[(b >> 16) & 0xff] ^ T2[(c >> 8) & 0xff] ^ T3[e & 0xff] ^ rk[k]
  // column J takes rows 1, 2, 3 from columns J - 1, J - 3, J - 4
#define OFFROAD_DROUND(d, s)                     \
  OFFROAD_DCOL(d##0, s##0, s##7, s##5, s##4, 0); \
  OFFROAD_DCOL(d##1, s##1, s##0, s##6, s##5, 1); \
  OFFROAD_DCOL(d##2, s##2, s##1, s##7, s##6, 2); \
  OFFROAD_DCOL(d##3, s##3, s##2, s##0, s##7, 3); \
  OFFROAD_DCOL(d##4, s##4, s##3, s##1, s##0, 4); \
  OFFROAD_DCOL(d##5, s##5, s##4, s##2, s##1, 5); \
  OFFROAD_DCOL(d##6, s##6, s##5, s##3, s##2, 6); \
  OFFROAD_DCOL(d##7, s##7, s##6, s##4, s##3, 7)
  // Six passes of two rounds and the single round after the loop make the 13 inner rounds. `rk`
  // advances before each one because the macro reads rk[0] to rk[7] of the current round.
  for (int round = 0; round < 6; ++round) {
    rk += 8;
    OFFROAD_DROUND(t, s);
    rk += 8;
    OFFROAD_DROUND(s, t);
  }
  rk += 8;
  OFFROAD_DROUND(t, s);
#undef OFFROAD_DROUND
#undef OFFROAD_DCOL
  std::uint32_t last[8] = {t0, t1, t2, t3, t4, t5, t6, t7};
  std::uint32_t result[8];
  DecryptLastRound<8>(last, result, decryptKeys_.data() + kRounds * 8, std::make_index_sequence<8>{});
  for (std::size_t j = 0; j < 8; ++j) StoreColumn(result[j], out.data() + 4 * j);
}

// The header declares these two instantiations extern, so other sources link to the member
// definitions emitted here.
template class RijndaelBlockCipher<4>;
template class RijndaelBlockCipher<8>;

}  // namespace engine
