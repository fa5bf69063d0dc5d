// The vector decryption paths against the portable table-driven one on the same random inputs.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/crypto/Rijndael256Cbc.h"
#include "platform/crypto/Rijndael256CbcInternal.h"
#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;
using engine::rijndael_internal::CbcDecryptPath;

namespace {

constexpr std::size_t kBlock = engine::Rijndael256::kBlockSize;

// Runs its tests once per vector path, with the path as the parameter.
class VectorPath : public ::testing::TestWithParam<CbcDecryptPath> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so instructions the CPU lacks are not
    // executed.
    if (!engine::rijndael_internal::PathAvailable(GetParam())) GTEST_SKIP() << "not available on this CPU";
  }
};

// Portable CBC over whole blocks, padding untouched.
std::vector<std::uint8_t> PortableBlocks(const engine::Rijndael256& cipher,
                                         const engine::Rijndael256::Block& iv,
                                         const std::vector<std::uint8_t>& in) {
  std::vector<std::uint8_t> out(in.size());
  // CBC mixes each decrypted block with the ciphertext block before it, and the first with the IV.
  // The pointer therefore moves along in, not out, which works because the two are separate
  // buffers.
  const std::uint8_t* previous = iv.data();
  // The input must be whole blocks; a partial one at the end would be read past its end.
  for (std::size_t offset = 0; offset < in.size(); offset += kBlock) {
    cipher.DecryptBlock(std::span<const std::uint8_t, kBlock>(in.data() + offset, kBlock),
                        std::span<std::uint8_t, kBlock>(out.data() + offset, kBlock));
    for (std::size_t i = 0; i < kBlock; ++i) out[offset + i] ^= previous[i];
    previous = in.data() + offset;
  }
  return out;
}

}  // namespace

TEST_P(VectorPath, DecryptsRandomBlocksLikeThePortablePath) {
  std::mt19937 random(77);
  auto randomByte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
  for (int trial = 0; trial < 300; ++trial) {
    engine::Rijndael256::Key key;
    engine::Rijndael256::Block iv;
    for (auto& b : key) b = randomByte();
    for (auto& b : iv) b = randomByte();
    // Block counts run from 1 to 11 and then start again, so code that handles several blocks at
    // once also meets short inputs and leftovers.
    const std::size_t blocks = 1 + static_cast<std::size_t>(trial % 11);
    std::vector<std::uint8_t> in(blocks * kBlock);
    for (auto& b : in) b = randomByte();
    const engine::Rijndael256 cipher(key);
    const auto expected = PortableBlocks(cipher, iv, in);

    std::vector<std::uint8_t> out(in.size());
    engine::rijndael_internal::VectorCbcDecryptBlocks(GetParam(), cipher, iv.data(), in.data(), out.data(),
                                                      blocks);
    ASSERT_EQ(ToHex(out), ToHex(expected)) << "trial " << trial;

    // In place, writing a block destroys the ciphertext that the following block still has to be
    // mixed with, so the path must save it first. The separate-buffer call above cannot reveal a
    // mistake there.
    std::vector<std::uint8_t> inPlace = in;
    engine::rijndael_internal::VectorCbcDecryptBlocks(GetParam(), cipher, iv.data(), inPlace.data(),
                                                      inPlace.data(), blocks);
    ASSERT_EQ(ToHex(inPlace), ToHex(expected)) << "in place, trial " << trial;
  }
}

TEST_P(VectorPath, AgreesWithThePortablePathOnWholeMessages) {
  std::mt19937 random(4242);
  auto randomByte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
  // Padding makes the ciphertext 1 to 10 blocks long over these lengths.
  for (std::size_t length = 0; length <= 300; ++length) {
    engine::Rijndael256::Key key;
    engine::Rijndael256::Block iv;
    for (auto& b : key) b = randomByte();
    for (auto& b : iv) b = randomByte();
    std::vector<std::uint8_t> plain(length);
    for (auto& b : plain) b = randomByte();
    const auto cipher = engine::Rijndael256CbcEncrypt(key, iv, plain);
    const auto ours = engine::rijndael_internal::Rijndael256CbcDecryptWith(GetParam(), key, iv, cipher);
    ASSERT_TRUE(ours.has_value()) << length;
    EXPECT_EQ(*ours, plain) << length;

    // Random bytes: the padding is almost always bad, and both paths must say the same.
    std::vector<std::uint8_t> noise(cipher.size());
    for (auto& b : noise) b = randomByte();
    // Comparing the optionals covers both outcomes: two refusals are equal, and if the padding
    // happens to be valid the bytes must match as well.
    EXPECT_EQ(engine::rijndael_internal::Rijndael256CbcDecryptWith(GetParam(), key, iv, noise),
              engine::rijndael_internal::Rijndael256CbcDecryptWith(CbcDecryptPath::kPortable, key, iv, noise))
        << length;
    // A flipped last byte spoils the padding.
    auto damaged = cipher;
    // With two or more blocks this is the last byte of the block before the last, and CBC carries
    // its flipped bit straight into the final padding byte: 1 becomes 65 and 32 becomes 96, both
    // above 32. With one block the index is 32 - 32 - 1 + 32 = 31, the last byte of that block,
    // which scrambles all of it.
    damaged[damaged.size() - kBlock - 1 + (damaged.size() == kBlock ? kBlock : 0)] ^= 0x40;
    EXPECT_EQ(
        engine::rijndael_internal::Rijndael256CbcDecryptWith(GetParam(), key, iv, damaged),
        engine::rijndael_internal::Rijndael256CbcDecryptWith(CbcDecryptPath::kPortable, key, iv, damaged))
        << length;
    // One byte less is never a multiple of 32, from 31 for the shortest message upwards.
    EXPECT_FALSE(engine::rijndael_internal::Rijndael256CbcDecryptWith(
        GetParam(), key, iv, std::span(cipher).first(cipher.size() - 1)));
  }
}

// The portable path is left out because it is the reference the others are compared with.
INSTANTIATE_TEST_SUITE_P(Rijndael256, VectorPath,
                         ::testing::Values(CbcDecryptPath::kSsse3, CbcDecryptPath::kAvx2),
                         [](const auto& info) {
                           // Test names within a suite must be unique, so another path in the list
                           // above needs its own name here.
                           return info.param == CbcDecryptPath::kSsse3 ? "Ssse3" : "Avx2";
                         });

// The path chosen by default must be one this CPU can run, and the portable one must exist
// everywhere as the fallback.
TEST(Rijndael256CbcPaths, TheFastestPathIsAvailable) {
  EXPECT_TRUE(engine::rijndael_internal::PathAvailable(engine::rijndael_internal::FastestCbcDecryptPath()));
  EXPECT_TRUE(engine::rijndael_internal::PathAvailable(CbcDecryptPath::kPortable));
}
