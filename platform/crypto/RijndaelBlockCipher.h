#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Rijndael with a 256-bit key on a block of Nb 32-bit columns, 14 rounds.
// Nb = 8 is the 256-bit block of the game's encoded ids and feed texts (not AES);
// Nb = 4 is AES-256, built from the same code so its published vectors check it.
template <std::size_t Nb>
class RijndaelBlockCipher {
  static_assert(Nb == 4 || Nb == 8, "only 128-bit and 256-bit blocks are built");

 public:
  static constexpr std::size_t kBlockSize = 4 * Nb;
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kRounds = 14;
  using Key = std::array<std::uint8_t, kKeySize>;
  using Block = std::array<std::uint8_t, kBlockSize>;

  explicit RijndaelBlockCipher(const Key& key);
  ~RijndaelBlockCipher();
  RijndaelBlockCipher(const RijndaelBlockCipher&) = default;
  RijndaelBlockCipher& operator=(const RijndaelBlockCipher&) = default;

  // `in` and `out` may be the same block.
  void EncryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                    std::span<std::uint8_t, kBlockSize> out) const;
  void DecryptBlock(std::span<const std::uint8_t, kBlockSize> in,
                    std::span<std::uint8_t, kBlockSize> out) const;

 private:
  static constexpr std::size_t kScheduleWords = Nb * (kRounds + 1);
  std::array<std::uint32_t, kScheduleWords> encryptKeys_{};
  // Round keys of the equivalent inverse cipher: reversed, InvMixColumns applied to the inner ones.
  std::array<std::uint32_t, kScheduleWords> decryptKeys_{};
};

using Rijndael256 = RijndaelBlockCipher<8>;
using Aes256 = RijndaelBlockCipher<4>;

// The 256-bit block's decryption is written out by hand for speed.
template <>
void RijndaelBlockCipher<8>::DecryptBlock(std::span<const std::uint8_t, 32> in,
                                          std::span<std::uint8_t, 32> out) const;

extern template class RijndaelBlockCipher<4>;
extern template class RijndaelBlockCipher<8>;

}  // namespace engine
