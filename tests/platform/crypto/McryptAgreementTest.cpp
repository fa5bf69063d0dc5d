// Checks our Rijndael-256-CBC against libmcrypt's independent "rijndael-256".
// libmcrypt does no padding of its own, so the test pads with PKCS#7 itself.
#include <mcrypt.h>

#include <gtest/gtest.h>

#include <random>

#include "platform/crypto/Rijndael256Cbc.h"
#include "tests/platform/crypto/RecordedVectors.h"
#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;

namespace {

// Runs libmcrypt over a copy of the data and returns that copy, transformed in place. The length
// must be a multiple of the 32-byte block: callers pad before encrypting, and a decrypted result
// still carries its padding.
std::vector<std::uint8_t> McryptCbc(bool encrypt, const engine::Rijndael256::Key& key,
                                    const engine::Rijndael256::Block& iv, std::vector<std::uint8_t> data) {
  // mcrypt_module_open takes non-const char pointers, so the names are writable arrays rather than
  // string literals.
  char algorithm[] = "rijndael-256";
  char mode[] = "cbc";
  MCRYPT module = mcrypt_module_open(algorithm, nullptr, mode, nullptr);
  EXPECT_TRUE(module != MCRYPT_FAILED);
  EXPECT_EQ(mcrypt_enc_get_block_size(module), 32);
  auto keyCopy = key;
  auto ivCopy = iv;
  EXPECT_EQ(mcrypt_generic_init(module, keyCopy.data(), 32, ivCopy.data()), 0);
  if (!data.empty()) {
    const int rc = encrypt ? mcrypt_generic(module, data.data(), static_cast<int>(data.size()))
                           : mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
    EXPECT_EQ(rc, 0);
  }
  mcrypt_generic_deinit(module);
  mcrypt_module_close(module);
  return data;
}

std::vector<std::uint8_t> Pkcs7(std::vector<std::uint8_t> data) {
  // Ranges from 1 to 32 and is never 0: 31 bytes get one byte of 1, while 0 or 32 bytes get a
  // whole block of 32s. Padding can therefore be removed without doubt.
  const std::size_t padding = 32 - data.size() % 32;
  data.insert(data.end(), padding, static_cast<std::uint8_t>(padding));
  return data;
}

}  // namespace

TEST(McryptAgreement, Rijndael256CbcAgreesOverRandomKeysIvsAndLengths) {
  // A fixed seed gives the same keys, IVs and data on every run, so a failure can be repeated.
  std::mt19937 random(20240611);
  auto randomByte = [&] { return static_cast<std::uint8_t>(random() & 0xff); };
  const std::string utf8 = "Ünïcødé 越野 ☃ ca-app-pub-3940256099942544/1033173712 — ok";
  for (int round = 0; round < 4; ++round) {
    // Covers empty input and both sides of the block boundaries at 32, 64 and 96.
    for (std::size_t length = 0; length <= 100; ++length) {
      engine::Rijndael256::Key key;
      engine::Rijndael256::Block iv;
      for (auto& b : key) b = randomByte();
      for (auto& b : iv) b = randomByte();
      std::vector<std::uint8_t> plain(length);
      // The first round repeats a text with multi-byte characters, cut at any byte; the others use
      // random bytes.
      if (round == 0) {
        for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(utf8[i % utf8.size()]);
      } else {
        for (auto& b : plain) b = randomByte();
      }

      const auto ours = engine::Rijndael256CbcEncrypt(key, iv, plain);
      const auto theirs = McryptCbc(true, key, iv, Pkcs7(plain));
      ASSERT_EQ(ToHex(ours), ToHex(theirs)) << "length " << length << " round " << round;
      // Each side also decrypts the other's output. Ours strips the padding, libmcrypt leaves it
      // on.
      EXPECT_EQ(engine::Rijndael256CbcDecrypt(key, iv, theirs), plain) << "length " << length;
      EXPECT_EQ(McryptCbc(false, key, iv, ours), Pkcs7(plain));
    }
  }
}

// The independent implementation first passes the known answer it carries itself, so that
// agreeing with it means agreeing with a checked Rijndael-256.
TEST(McryptAgreement, TheReferenceLibraryPassesItsOwnKnownAnswer) {
  char algorithm[] = "rijndael-256";
  EXPECT_EQ(mcrypt_module_self_test(algorithm, nullptr), 0);
}

TEST(McryptAgreement, RecordedVectorStillMatches) {
  const auto key = ToArray<engine::Rijndael256::Key>(
      FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
  const engine::Rijndael256::Block zeroIv{};
  // CBC with a zero IV on one block is the bare block cipher.
  const auto theirs = McryptCbc(true, key, zeroIv,
                                FromHex("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
  EXPECT_EQ(ToHex(theirs), RECORDED_RIJNDAEL256_VECTOR);
}
