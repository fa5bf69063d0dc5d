/*
 * Checks the block cipher against fixed vectors and then the CBC layer on top of it. The block
 * tests encrypt a known plaintext, compare the hex and decrypt back to the start. The CBC tests
 * cover round trips, lengths and padding; for bad padding they build cipher blocks by hand, since
 * the normal encryption adds correct padding itself.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Rijndael256Cbc.h"
#include "platform/crypto/RijndaelBlockCipher.h"
#include "tests/platform/crypto/RecordedVectors.h"
#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;

// The 128-bit-block instance shares the S-box, tables, key schedule and rounds with the
// 256-bit one, so the published AES-256 vectors check all of those.
TEST(Rijndael, Aes256InstanceMatchesPublishedVectors) {
  struct Case {
    const char* source;
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"FIPS-197 C.3", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
       "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
      {"SP 800-38A F.1.5", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "6bc1bee22e409f96e93d7e117393172a", "f3eed1bdb5d2a03c064b5a7e3db181f8"},
  };
  for (const auto& c : cases) {
    const engine::Aes256 cipher(ToArray<engine::Aes256::Key>(FromHex(c.key)));
    const auto plain = ToArray<engine::Aes256::Block>(FromHex(c.plain));
    engine::Aes256::Block out{};
    cipher.EncryptBlock(plain, out);
    EXPECT_EQ(ToHex({out.begin(), out.end()}), c.cipher) << c.source;
    // Input and output are the same block here, so this also requires that decryption works in
    // place.
    cipher.DecryptBlock(out, out);
    EXPECT_EQ(out, plain) << c.source;
  }
}

// Recorded from libmcrypt's "rijndael-256" (the agreement test checks many more).
TEST(Rijndael, Rijndael256BlockMatchesRecordedVector) {
  const engine::Rijndael256 cipher(ToArray<engine::Rijndael256::Key>(
      FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")));
  const auto plain = ToArray<engine::Rijndael256::Block>(
      FromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
  engine::Rijndael256::Block out{};
  cipher.EncryptBlock(plain, out);
  EXPECT_EQ(ToHex({out.begin(), out.end()}), RECORDED_RIJNDAEL256_VECTOR);
  cipher.DecryptBlock(out, out);
  EXPECT_EQ(out, plain);
}

namespace {

const auto kKey = ToArray<engine::Rijndael256::Key>(
    FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"));
const auto kIv = ToArray<engine::Rijndael256::Block>(
    FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));

// One CBC block whose plaintext (before the IV is undone) is `plain`: lets a test
// choose the decrypted padding bytes.
std::vector<std::uint8_t> CipherBlockFor(const engine::Rijndael256::Block& plain) {
  engine::Rijndael256::Block block = plain;
  // Decryption mixes the IV in after the block cipher, so mixing it in beforehand cancels out. A
  // wanted last byte of 33 (0x21) with IV byte 0x1f is encrypted as 0x3e, and decryption turns it
  // back into 0x21.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= kIv[i];
  engine::Rijndael256(kKey).EncryptBlock(block, block);
  return {block.begin(), block.end()};
}

}  // namespace

TEST(Rijndael256Cbc, RoundTripsEveryLengthAroundTheBlockSize) {
  for (std::size_t length = 0; length <= 97; ++length) {
    std::vector<std::uint8_t> plain(length);
    for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 31 + length);
    const auto cipher = engine::Rijndael256CbcEncrypt(kKey, kIv, plain);
    // A full block gains a further block of padding: 31 bytes give 32, 32 give 64 and 97 give 128.
    EXPECT_EQ(cipher.size(), (length / 32 + 1) * 32) << length;
    EXPECT_EQ(engine::Rijndael256CbcDecrypt(kKey, kIv, cipher), plain) << length;
  }
}

TEST(Rijndael256Cbc, RefusesBadLengthsAndPadding) {
  const auto good = engine::Rijndael256CbcEncrypt(kKey, kIv, Bytes("ca-app-pub-1234"));
  // Even an empty message encrypts to one block, so empty ciphertext cannot be valid.
  EXPECT_FALSE(engine::Rijndael256CbcDecrypt(kKey, kIv, {}).has_value());
  EXPECT_FALSE(engine::Rijndael256CbcDecrypt(kKey, kIv, std::span(good).first(31)).has_value());
  std::vector<std::uint8_t> longer = good;
  // The good ciphertext is 32 bytes, so this makes 33 and the case above makes 31, one on either
  // side of a whole block.
  longer.push_back(0);
  EXPECT_FALSE(engine::Rijndael256CbcDecrypt(kKey, kIv, longer).has_value());

  // Fills a block with 'a' and overwrites its end with the tail, which must not exceed 32 bytes.
  auto withLastBytes = [](std::vector<std::uint8_t> tail) {
    engine::Rijndael256::Block plain{};
    plain.fill('a');
    std::copy(tail.begin(), tail.end(), plain.end() - static_cast<long>(tail.size()));
    return plain;
  };
  // Padding byte 0, above the block size, or not repeated: all refused.
  for (const auto& tail : {std::vector<std::uint8_t>{0}, {33}, {0xff}, {2, 3}, {1, 3, 3}}) {
    // The last byte gives the padding length, from 1 to 32, and that many bytes must carry the
    // same value. 0, 33 and 255 are out of range; {2, 3} has one 3 and {1, 3, 3} has two where
    // three are needed.
    EXPECT_FALSE(engine::Rijndael256CbcDecrypt(kKey, kIv, CipherBlockFor(withLastBytes(tail))).has_value());
  }
  // A whole block of padding is fine and yields nothing.
  engine::Rijndael256::Block allPadding{};
  allPadding.fill(32);
  const auto empty = engine::Rijndael256CbcDecrypt(kKey, kIv, CipherBlockFor(allPadding));
  // The result must hold a value and be empty, which differs from the refusals above, where there
  // is no value.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}
