// Rijndael-256 decryption with 16-byte shuffles (SSSE3 pshufb), for CPUs without a usable
// AES instruction for this block size. InvSubBytes inverts in GF(2^8) seen as a quadratic
// extension of GF(2^4), where every step is a 16-entry lookup on a nibble (the vector-permute
// technique): the state is kept in the extension's coordinates, the inverse is found with
// four GF(2^4) reciprocals, and its two coordinates come out through tables that also apply
// InvMixColumns' multiples.
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/crypto/Rijndael256CbcInternal.h"
#include "platform/crypto/RijndaelTables.h"
#include "platform/crypto/SecureWipe.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OFFROAD_RIJNDAEL_SSSE3 1
#include <immintrin.h>
#endif

namespace engine {

struct RijndaelScheduleAccess {
  static const std::uint32_t* DecryptKeys(const Rijndael256& cipher) { return cipher.decryptKeys_.data(); }
};

namespace rijndael_internal {
namespace {

using namespace rijndael_tables;

// GF(2^4) as GF(2)[z] / (z^4 + z + 1); z (= 2) generates its multiplicative group.
constexpr std::uint8_t Multiply16(std::uint8_t a, std::uint8_t b) {
  std::uint8_t product = 0;
  for (int i = 0; i < 4; ++i) {
    if (b & 1) product ^= a;
    b >>= 1;
    a = static_cast<std::uint8_t>(a << 1);
    if (a & 0x10) a ^= 0x13;
  }
  return product;
}

// A nu for which y^2 + y + nu has no root in GF(2^4), so it defines GF(2^8) over GF(2^4).
constexpr std::uint8_t FindNu() {
  for (std::uint8_t nu = 1; nu < 16; ++nu) {
    bool hasRoot = false;
    for (std::uint8_t z = 0; z < 16; ++z) hasRoot = hasRoot || (Multiply16(z, z) ^ z) == nu;
    if (!hasRoot) return nu;
  }
  return 0;
}
constexpr std::uint8_t kNu = FindNu();

// An element of the extension is k*t + i with t^2 = t + nu, stored as the byte k << 4 | i.
constexpr std::uint8_t MultiplyTower(std::uint8_t a, std::uint8_t b) {
  const std::uint8_t k1 = a >> 4, i1 = a & 15, k2 = b >> 4, i2 = b & 15;
  const std::uint8_t kk = Multiply16(k1, k2);
  const std::uint8_t k = kk ^ Multiply16(k1, i2) ^ Multiply16(i1, k2);
  const std::uint8_t i = Multiply16(kNu, kk) ^ Multiply16(i1, i2);
  return static_cast<std::uint8_t>((k << 4) | i);
}
constexpr std::uint8_t kTowerOne = 0x01;

constexpr std::uint8_t Reciprocal16(std::uint8_t x) {
  for (std::uint8_t y = 1; y < 16; ++y) {
    if (Multiply16(x, y) == 1) return y;
  }
  return 0;
}

// The field isomorphism from Rijndael's GF(2^8) to the extension: x goes to a root of
// x^8 + x^4 + x^3 + x + 1, and the map is linear over GF(2).
constexpr std::array<std::uint8_t, 256> MakeIntoTower() {
  std::array<std::uint8_t, 8> powers{};
  for (int beta = 2; beta < 256; ++beta) {
    std::array<std::uint8_t, 9> p{};
    p[0] = kTowerOne;
    for (int i = 1; i <= 8; ++i) p[i] = MultiplyTower(p[i - 1], static_cast<std::uint8_t>(beta));
    if ((p[8] ^ p[4] ^ p[3] ^ p[1] ^ p[0]) == 0) {
      for (int i = 0; i < 8; ++i) powers[i] = p[i];
      break;
    }
  }
  std::array<std::uint8_t, 256> map{};
  for (int x = 0; x < 256; ++x) {
    std::uint8_t image = 0;
    for (int i = 0; i < 8; ++i) {
      if (x & (1 << i)) image ^= powers[i];
    }
    map[x] = image;
  }
  return map;
}
constexpr auto kIntoTower = MakeIntoTower();

constexpr std::array<std::uint8_t, 256> MakeOutOfTower() {
  std::array<std::uint8_t, 256> map{};
  for (int x = 0; x < 256; ++x) map[kIntoTower[x]] = static_cast<std::uint8_t>(x);
  return map;
}
constexpr auto kOutOfTower = MakeOutOfTower();

// 1/0 is held as 0x80 ("infinity"): xored into an index it makes pshufb return 0, the
// reciprocal of infinity.
constexpr std::uint8_t kInfinity = 0x80;

// Between rounds the state is kept as E(x) = tower image of InvSubBytes' affine step, so each
// round starts right at the inversion. E is affine; ELinear is its linear part.
constexpr std::array<std::uint8_t, 256> MakeE() {
  std::array<std::uint8_t, 256> e{};
  for (int x = 0; x < 256; ++x) e[x] = kIntoTower[Inverse(kInverseSBox[x])];
  return e;
}
constexpr auto kE = MakeE();
constexpr std::uint8_t E(int x) { return kE[x]; }
constexpr std::uint8_t ELinear(int x) { return E(x) ^ E(0); }

struct alignas(32) ShuffleTables {
  // E of a byte from its low and high nibble (the constant goes with the low one).
  std::uint8_t eFromLow[16], eFromHigh[16];
  std::uint8_t reciprocal[16], aOverK[16];
  // From the two values io (..H) and jo (..L) of the inversion: InvSubBytes itself, and
  // ELinear of 14, 11, 13 and 9 times it for InvMixColumns.
  std::uint8_t outH[16], outL[16];
  std::uint8_t mix14H[16], mix14L[16], mix11H[16], mix11L[16], mix13H[16], mix13L[16], mix9H[16], mix9L[16];
  std::uint8_t lowNibbles[16];
  // InvShiftRows on rows 0 and 1 (a) and rows 2 and 3 (b); one 32-byte mask for the wide path.
  alignas(32) std::uint8_t shiftA[16];
  std::uint8_t shiftB[16];
  // Column-ordered block halves (low = columns 0-3) to rows, and back.
  std::uint8_t rowsFromLowA[16], rowsFromHighA[16], rowsFromLowB[16], rowsFromHighB[16];
  std::uint8_t lowFromA[16], lowFromB[16], highFromA[16], highFromB[16];
};

constexpr ShuffleTables MakeShuffleTables() {
  ShuffleTables t{};
  constexpr std::size_t kShifts[4] = {0, 1, 3, 4};
  for (int i = 0; i < 16; ++i) {
    t.eFromLow[i] = E(i);
    t.eFromHigh[i] = ELinear(i << 4);
    const auto n = static_cast<std::uint8_t>(i);
    // With a = 1/nu, x = k*t + i and j = i + k, the norm is D = a i^2 + a i k + k^2 (over a), and
    // io = j + 1/(1/i + a/k) = D / (k + a i), jo = i + 1/(1/j + a/k) = D / (k + a j).
    // 1/x = c1 (t + nu) + c2 (t + 1 + nu) with c1 = 1/io, c2 = 1/jo.
    const std::uint8_t inverse = Reciprocal16(n);
    t.reciprocal[i] = i == 0 ? kInfinity : inverse;
    t.aOverK[i] = i == 0 ? kInfinity : Multiply16(Reciprocal16(kNu), inverse);
    const std::uint8_t fromH = kOutOfTower[(inverse << 4) | Multiply16(inverse, kNu)];
    const std::uint8_t fromL = kOutOfTower[(inverse << 4) | Multiply16(inverse, kNu ^ 1)];
    t.outH[i] = fromH;
    t.outL[i] = fromL;
    t.mix14H[i] = ELinear(Multiply(fromH, 14));
    t.mix14L[i] = ELinear(Multiply(fromL, 14));
    t.mix11H[i] = ELinear(Multiply(fromH, 11));
    t.mix11L[i] = ELinear(Multiply(fromL, 11));
    t.mix13H[i] = ELinear(Multiply(fromH, 13));
    t.mix13L[i] = ELinear(Multiply(fromL, 13));
    t.mix9H[i] = ELinear(Multiply(fromH, 9));
    t.mix9L[i] = ELinear(Multiply(fromL, 9));
    t.lowNibbles[i] = 0x0f;
    // Byte i of a row register: row 2 * register + i / 8, column i % 8.
    const int column = i % 8, rowInRegister = i / 8;
    for (int reg = 0; reg < 2; ++reg) {
      const int row = 2 * reg + rowInRegister;
      const auto shifted =
          static_cast<std::uint8_t>(8 * rowInRegister + (column + 8 - static_cast<int>(kShifts[row])) % 8);
      (reg == 0 ? t.shiftA : t.shiftB)[i] = shifted;
      const auto inHalf = static_cast<std::uint8_t>(4 * (column % 4) + row);
      (reg == 0 ? t.rowsFromLowA : t.rowsFromLowB)[i] = column < 4 ? inHalf : 0x80;
      (reg == 0 ? t.rowsFromHighA : t.rowsFromHighB)[i] = column < 4 ? 0x80 : inHalf;
    }
    // Byte i of a column-ordered half: column i / 4 (+ 4 for the high half), row i % 4.
    const int halfColumn = i / 4, halfRow = i % 4;
    for (int half = 0; half < 2; ++half) {
      const auto fromRows = static_cast<std::uint8_t>(8 * (halfRow % 2) + 4 * half + halfColumn);
      const bool inA = halfRow < 2;
      (half == 0 ? t.lowFromA : t.highFromA)[i] = inA ? fromRows : 0x80;
      (half == 0 ? t.lowFromB : t.highFromB)[i] = inA ? 0x80 : fromRows;
    }
  }
  return t;
}
constexpr ShuffleTables kTables = MakeShuffleTables();

// The scalar model of the vector InvSubBytes, checked at compile time against the table.
constexpr std::uint8_t Shuffle(const std::uint8_t* table, std::uint8_t index) {
  return (index & 0x80) ? 0 : table[index & 15];
}
// From E(x): InvSubBytes(x) (multiple 1), or ELinear of 14, 11, 13 or 9 times it.
constexpr std::uint8_t ModelFromTower(std::uint8_t e, int multiple) {
  const auto& t = kTables;
  const std::uint8_t k = e >> 4, i = e & 15, j = i ^ k;
  const std::uint8_t aOverK = Shuffle(t.aOverK, k);
  const std::uint8_t indexH = Shuffle(t.reciprocal, Shuffle(t.reciprocal, i) ^ aOverK) ^ j;
  const std::uint8_t indexL = Shuffle(t.reciprocal, Shuffle(t.reciprocal, j) ^ aOverK) ^ i;
  switch (multiple) {
    case 14: return Shuffle(t.mix14H, indexH) ^ Shuffle(t.mix14L, indexL);
    case 11: return Shuffle(t.mix11H, indexH) ^ Shuffle(t.mix11L, indexL);
    case 13: return Shuffle(t.mix13H, indexH) ^ Shuffle(t.mix13L, indexL);
    case 9: return Shuffle(t.mix9H, indexH) ^ Shuffle(t.mix9L, indexL);
    default: return Shuffle(t.outH, indexH) ^ Shuffle(t.outL, indexL);
  }
}
constexpr bool ModelMatches() {
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t e =
        Shuffle(kTables.eFromLow, x & 15) ^ Shuffle(kTables.eFromHigh, static_cast<std::uint8_t>(x >> 4));
    if (e != E(x)) return false;
    if (ModelFromTower(e, 1) != kInverseSBox[x]) return false;
    for (int multiple : {14, 11, 13, 9}) {
      if (ModelFromTower(e, multiple) !=
          ELinear(Multiply(kInverseSBox[x], static_cast<std::uint8_t>(multiple))))
        return false;
    }
  }
  return true;
}
static_assert(ModelMatches(), "the nibble lookups must compute the inverse S-box");

#ifdef OFFROAD_RIJNDAEL_SSSE3

#define OFFROAD_SSSE3_INLINE __attribute__((target("ssse3"), always_inline)) inline

OFFROAD_SSSE3_INLINE __m128i Table(const std::uint8_t (&bytes)[16]) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
}

// The inversion in the tower, up to the two values io and jo the output tables take.
OFFROAD_SSSE3_INLINE void InvertInTower(__m128i e, __m128i& indexH, __m128i& indexL) {
  const auto& t = kTables;
  const __m128i mask = Table(t.lowNibbles);
  const __m128i i = _mm_and_si128(e, mask);
  const __m128i k = _mm_and_si128(_mm_srli_epi16(e, 4), mask);
  const __m128i j = _mm_xor_si128(i, k);
  const __m128i aOverK = _mm_shuffle_epi8(Table(t.aOverK), k);
  const __m128i iak = _mm_xor_si128(_mm_shuffle_epi8(Table(t.reciprocal), i), aOverK);
  const __m128i jak = _mm_xor_si128(_mm_shuffle_epi8(Table(t.reciprocal), j), aOverK);
  indexH = _mm_xor_si128(_mm_shuffle_epi8(Table(t.reciprocal), iak), j);
  indexL = _mm_xor_si128(_mm_shuffle_epi8(Table(t.reciprocal), jak), i);
}

OFFROAD_SSSE3_INLINE __m128i Out(const std::uint8_t (&high)[16], const std::uint8_t (&low)[16],
                                 __m128i indexH, __m128i indexL) {
  return _mm_xor_si128(_mm_shuffle_epi8(Table(high), indexH), _mm_shuffle_epi8(Table(low), indexL));
}

// Inside the rounds the state is held by rows: a = rows 0 and 1, b = rows 2 and 3, each row
// the 8 columns in order. Row r + 2 of a is then row r of b, and row r + 1 is an alignr.

// One inner round of the equivalent inverse cipher on the row-ordered state, E(x) in and out.
OFFROAD_SSSE3_INLINE void Round(__m128i& a, __m128i& b, __m128i keyA, __m128i keyB) {
  const auto& t = kTables;
  // InvShiftRows turns each row on its own.
  __m128i hA, lA, hB, lB;
  InvertInTower(_mm_shuffle_epi8(a, Table(t.shiftA)), hA, lA);
  InvertInTower(_mm_shuffle_epi8(b, Table(t.shiftB)), hB, lB);
  // InvMixColumns: row r takes 14 s_r ^ 11 s_(r+1) ^ 13 s_(r+2) ^ 9 s_(r+3).
  const __m128i p14A = Out(t.mix14H, t.mix14L, hA, lA), p14B = Out(t.mix14H, t.mix14L, hB, lB);
  const __m128i p13A = Out(t.mix13H, t.mix13L, hA, lA), p13B = Out(t.mix13H, t.mix13L, hB, lB);
  // Rows r + 1 of the 11s and r + 3 of the 9s come in one alignr from 11s ^ (9s two rows on).
  const __m128i yA = _mm_xor_si128(Out(t.mix11H, t.mix11L, hA, lA), Out(t.mix9H, t.mix9L, hB, lB));
  const __m128i yB = _mm_xor_si128(Out(t.mix11H, t.mix11L, hB, lB), Out(t.mix9H, t.mix9L, hA, lA));
  a = _mm_xor_si128(_mm_xor_si128(p14A, p13B), _mm_xor_si128(_mm_alignr_epi8(yB, yA, 8), keyA));
  b = _mm_xor_si128(_mm_xor_si128(p14B, p13A), _mm_xor_si128(_mm_alignr_epi8(yA, yB, 8), keyB));
}

OFFROAD_SSSE3_INLINE void LastRound(__m128i& a, __m128i& b, __m128i keyA, __m128i keyB) {
  const auto& t = kTables;
  __m128i hA, lA, hB, lB;
  InvertInTower(_mm_shuffle_epi8(a, Table(t.shiftA)), hA, lA);
  InvertInTower(_mm_shuffle_epi8(b, Table(t.shiftB)), hB, lB);
  a = _mm_xor_si128(Out(t.outH, t.outL, hA, lA), keyA);
  b = _mm_xor_si128(Out(t.outH, t.outL, hB, lB), keyB);
}

// The first AddRoundKey, into E: that round key is ELinear(k), and E(c ^ k) = E(c) ^ ELinear(k).
OFFROAD_SSSE3_INLINE __m128i FirstKey(__m128i c, __m128i key) {
  const auto& t = kTables;
  const __m128i mask = Table(t.lowNibbles);
  const __m128i low = _mm_and_si128(c, mask);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(c, 4), mask);
  const __m128i ofCipher =
      _mm_xor_si128(_mm_shuffle_epi8(Table(t.eFromLow), low), _mm_shuffle_epi8(Table(t.eFromHigh), high));
  return _mm_xor_si128(ofCipher, key);
}

constexpr std::size_t kRounds = Rijndael256::kRounds;
constexpr std::size_t kKeyBytes = 32 * (kRounds + 1);

OFFROAD_SSSE3_INLINE __m128i Key(const std::uint8_t* keys, std::size_t round, int half) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(keys + 32 * round + 16 * half));
}

// N row-ordered blocks decrypted in place, interleaved to hide the latency of each round.
template <std::size_t N>
OFFROAD_SSSE3_INLINE void DecryptMany(const std::uint8_t* keys, __m128i (&a)[N], __m128i (&b)[N]) {
  const __m128i k0 = Key(keys, 0, 0), k1 = Key(keys, 0, 1);
  for (std::size_t j = 0; j < N; ++j) {
    a[j] = FirstKey(a[j], k0);
    b[j] = FirstKey(b[j], k1);
  }
  for (std::size_t round = 1; round < kRounds; ++round) {
    const __m128i ka = Key(keys, round, 0), kb = Key(keys, round, 1);
    for (std::size_t j = 0; j < N; ++j) Round(a[j], b[j], ka, kb);
  }
  const __m128i ka = Key(keys, kRounds, 0), kb = Key(keys, kRounds, 1);
  for (std::size_t j = 0; j < N; ++j) LastRound(a[j], b[j], ka, kb);
}

// A 32-byte block (column order) to rows and back.
OFFROAD_SSSE3_INLINE void LoadRows(const std::uint8_t* p, __m128i& a, __m128i& b) {
  const auto& t = kTables;
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  a = _mm_or_si128(_mm_shuffle_epi8(low, Table(t.rowsFromLowA)),
                   _mm_shuffle_epi8(high, Table(t.rowsFromHighA)));
  b = _mm_or_si128(_mm_shuffle_epi8(low, Table(t.rowsFromLowB)),
                   _mm_shuffle_epi8(high, Table(t.rowsFromHighB)));
}

OFFROAD_SSSE3_INLINE void StoreRows(std::uint8_t* p, __m128i a, __m128i b) {
  const auto& t = kTables;
  const __m128i low =
      _mm_or_si128(_mm_shuffle_epi8(a, Table(t.lowFromA)), _mm_shuffle_epi8(b, Table(t.lowFromB)));
  const __m128i high =
      _mm_or_si128(_mm_shuffle_epi8(a, Table(t.highFromA)), _mm_shuffle_epi8(b, Table(t.highFromB)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), low);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), high);
}

__attribute__((target("ssse3"))) void CbcDecrypt(const std::uint8_t* keys, const std::uint8_t* iv,
                                                 const std::uint8_t* in, std::uint8_t* out,
                                                 std::size_t blocks) {
  // The chaining is done on row-ordered blocks too.
  __m128i previousA, previousB;
  LoadRows(iv, previousA, previousB);
  std::size_t i = 0;
  constexpr std::size_t kGroup = 4;
  for (; i + kGroup <= blocks; i += kGroup) {
    __m128i cA[kGroup], cB[kGroup], a[kGroup], b[kGroup];
    for (std::size_t j = 0; j < kGroup; ++j) {
      LoadRows(in + 32 * (i + j), cA[j], cB[j]);
      a[j] = cA[j];
      b[j] = cB[j];
    }
    DecryptMany<kGroup>(keys, a, b);
    for (std::size_t j = 0; j < kGroup; ++j) {
      StoreRows(out + 32 * (i + j), _mm_xor_si128(a[j], previousA), _mm_xor_si128(b[j], previousB));
      previousA = cA[j];
      previousB = cB[j];
    }
  }
  for (; i < blocks; ++i) {
    __m128i cA[1], cB[1];
    LoadRows(in + 32 * i, cA[0], cB[0]);
    __m128i a[1] = {cA[0]}, b[1] = {cB[0]};
    DecryptMany<1>(keys, a, b);
    StoreRows(out + 32 * i, _mm_xor_si128(a[0], previousA), _mm_xor_si128(b[0], previousB));
    previousA = cA[0];
    previousB = cB[0];
  }
}

// The same rounds with the whole block in one 256-bit register: rows 0 and 1 in the low lane,
// rows 2 and 3 in the high one. Every step stays in its lane but the lane swap.
#define OFFROAD_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

OFFROAD_AVX2_INLINE __m256i Table2(const std::uint8_t (&bytes)[16]) {
  return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
}

OFFROAD_AVX2_INLINE __m256i SwapLanes(__m256i v) { return _mm256_permute4x64_epi64(v, 0x4e); }

OFFROAD_AVX2_INLINE void InvertInTower2(__m256i e, __m256i& indexH, __m256i& indexL) {
  const auto& t = kTables;
  const __m256i mask = Table2(t.lowNibbles);
  const __m256i i = _mm256_and_si256(e, mask);
  const __m256i k = _mm256_and_si256(_mm256_srli_epi16(e, 4), mask);
  const __m256i j = _mm256_xor_si256(i, k);
  const __m256i aOverK = _mm256_shuffle_epi8(Table2(t.aOverK), k);
  const __m256i iak = _mm256_xor_si256(_mm256_shuffle_epi8(Table2(t.reciprocal), i), aOverK);
  const __m256i jak = _mm256_xor_si256(_mm256_shuffle_epi8(Table2(t.reciprocal), j), aOverK);
  indexH = _mm256_xor_si256(_mm256_shuffle_epi8(Table2(t.reciprocal), iak), j);
  indexL = _mm256_xor_si256(_mm256_shuffle_epi8(Table2(t.reciprocal), jak), i);
}

OFFROAD_AVX2_INLINE __m256i Out2(const std::uint8_t (&high)[16], const std::uint8_t (&low)[16],
                                 __m256i indexH, __m256i indexL) {
  return _mm256_xor_si256(_mm256_shuffle_epi8(Table2(high), indexH),
                          _mm256_shuffle_epi8(Table2(low), indexL));
}

OFFROAD_AVX2_INLINE __m256i ShiftRows2(__m256i x) {
  return _mm256_shuffle_epi8(x, _mm256_load_si256(reinterpret_cast<const __m256i*>(kTables.shiftA)));
}

OFFROAD_AVX2_INLINE __m256i Round2(__m256i x, __m256i key) {
  const auto& t = kTables;
  __m256i h, l;
  InvertInTower2(ShiftRows2(x), h, l);
  const __m256i y = _mm256_xor_si256(Out2(t.mix11H, t.mix11L, h, l), SwapLanes(Out2(t.mix9H, t.mix9L, h, l)));
  const __m256i near =
      _mm256_xor_si256(Out2(t.mix14H, t.mix14L, h, l), SwapLanes(Out2(t.mix13H, t.mix13L, h, l)));
  return _mm256_xor_si256(_mm256_xor_si256(near, key), _mm256_alignr_epi8(SwapLanes(y), y, 8));
}

OFFROAD_AVX2_INLINE __m256i LastRound2(__m256i x, __m256i key) {
  __m256i h, l;
  InvertInTower2(ShiftRows2(x), h, l);
  return _mm256_xor_si256(Out2(kTables.outH, kTables.outL, h, l), key);
}

OFFROAD_AVX2_INLINE __m256i Key2(const std::uint8_t* keys, std::size_t round) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(keys + 32 * round));
}

OFFROAD_AVX2_INLINE __m256i FirstKey2(__m256i c, __m256i key) {
  const auto& t = kTables;
  const __m256i mask = Table2(t.lowNibbles);
  const __m256i low = _mm256_and_si256(c, mask);
  const __m256i high = _mm256_and_si256(_mm256_srli_epi16(c, 4), mask);
  return _mm256_xor_si256(_mm256_xor_si256(_mm256_shuffle_epi8(Table2(t.eFromLow), low),
                                           _mm256_shuffle_epi8(Table2(t.eFromHigh), high)),
                          key);
}

OFFROAD_AVX2_INLINE __m256i LoadRows2(const std::uint8_t* p) {
  __m128i a, b;
  LoadRows(p, a, b);
  return _mm256_set_m128i(b, a);
}

OFFROAD_AVX2_INLINE void StoreRows2(std::uint8_t* p, __m256i x) {
  StoreRows(p, _mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
}

__attribute__((target("avx2"))) void CbcDecryptAvx2(const std::uint8_t* keys, const std::uint8_t* iv,
                                                    const std::uint8_t* in, std::uint8_t* out,
                                                    std::size_t blocks) {
  __m256i previous = LoadRows2(iv);
  std::size_t i = 0;
  for (; i + 2 <= blocks; i += 2) {
    const __m256i c0 = LoadRows2(in + 32 * i), c1 = LoadRows2(in + 32 * i + 32);
    const __m256i k0 = Key2(keys, 0);
    __m256i x0 = FirstKey2(c0, k0), x1 = FirstKey2(c1, k0);
    for (std::size_t round = 1; round < kRounds; ++round) {
      const __m256i k = Key2(keys, round);
      x0 = Round2(x0, k);
      x1 = Round2(x1, k);
    }
    const __m256i k = Key2(keys, kRounds);
    StoreRows2(out + 32 * i, _mm256_xor_si256(LastRound2(x0, k), previous));
    StoreRows2(out + 32 * i + 32, _mm256_xor_si256(LastRound2(x1, k), c0));
    previous = c1;
  }
  if (i < blocks) {
    const __m256i c = LoadRows2(in + 32 * i);
    __m256i x = FirstKey2(c, Key2(keys, 0));
    for (std::size_t round = 1; round < kRounds; ++round) x = Round2(x, Key2(keys, round));
    StoreRows2(out + 32 * i, _mm256_xor_si256(LastRound2(x, Key2(keys, kRounds)), previous));
  }
}

#endif  // OFFROAD_RIJNDAEL_SSSE3

}  // namespace

bool PathAvailable(CbcDecryptPath path) {
#ifdef OFFROAD_RIJNDAEL_SSSE3
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  static const bool avx2 = __builtin_cpu_supports("avx2");
  switch (path) {
    case CbcDecryptPath::kPortable: return true;
    case CbcDecryptPath::kSsse3: return ssse3;
    case CbcDecryptPath::kAvx2: return avx2;
  }
  return false;
#else
  return path == CbcDecryptPath::kPortable;
#endif
}

CbcDecryptPath FastestCbcDecryptPath() {
  if (PathAvailable(CbcDecryptPath::kAvx2)) return CbcDecryptPath::kAvx2;
  if (PathAvailable(CbcDecryptPath::kSsse3)) return CbcDecryptPath::kSsse3;
  return CbcDecryptPath::kPortable;
}

#ifdef OFFROAD_RIJNDAEL_SSSE3
void VectorCbcDecryptBlocks(CbcDecryptPath path, const Rijndael256& cipher, const std::uint8_t* iv,
                            const std::uint8_t* in, std::uint8_t* out, std::size_t blocks) {
  // The round keys of the equivalent inverse cipher, row-ordered like the state.
  alignas(32) std::uint8_t keys[kKeyBytes];
  const std::uint32_t* words = RijndaelScheduleAccess::DecryptKeys(cipher);
  for (std::size_t round = 0; round <= kRounds; ++round) {
    for (std::size_t column = 0; column < 8; ++column) {
      for (std::size_t row = 0; row < 4; ++row) {
        const auto byte = static_cast<std::uint8_t>(words[8 * round + column] >> (24 - 8 * row));
        // The inner round keys go into E like the state; see FirstKey for the first.
        keys[32 * round + 8 * row + column] = round == 0 ? ELinear(byte) : round < kRounds ? E(byte) : byte;
      }
    }
  }
  if (path == CbcDecryptPath::kAvx2) {
    CbcDecryptAvx2(keys, iv, in, out, blocks);
  } else {
    CbcDecrypt(keys, iv, in, out, blocks);
  }
  SecureWipe(keys, sizeof(keys));
}
#else
void VectorCbcDecryptBlocks(CbcDecryptPath, const Rijndael256&, const std::uint8_t*, const std::uint8_t*,
                            std::uint8_t*, std::size_t) {}
#endif

}  // namespace rijndael_internal
}  // namespace engine
