/*
 * Checks decryption of messages laid out as 32 bytes of salt, 32 bytes of IV and then ciphertext.
 * Seal builds such messages from the key derivation and the block cipher directly, so the code
 * under test is not checked against itself. The tests then decrypt them whole, shortened, damaged
 * or with another phrase, and look at either the text or the reported error.
 */
#include "platform/crypto/PassPhraseCipher.h"

#include <gtest/gtest.h>

#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Rijndael256Cbc.h"
#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;
using engine::PassPhraseCipherError;

namespace {

const std::string kPhrase = "test-phrase-31-characters-long!";

// salt | IV | ciphertext, built from the primitives directly.
std::vector<std::uint8_t> Seal(std::vector<std::uint8_t> plain, const std::string& phrase,
                               std::uint8_t seed) {
  std::vector<std::uint8_t> salt(32), ivBytes(32);
  // Salt and IV depend on the seed alone, so a message is the same in each run: seed 7 gives a
  // salt of 7, 8, 9 and an IV of 21, 26, 31 and so on.
  for (int i = 0; i < 32; ++i) {
    salt[i] = static_cast<std::uint8_t>(seed + i);
    ivBytes[i] = static_cast<std::uint8_t>(seed * 3 + i * 5);
  }
  // The 1000 iterations and the 32-byte length must match what the decryption uses, or the keys
  // differ. Neither is zero, so the optional holds a value here.
  const auto key = ToArray<engine::Rijndael256::Key>(*engine::Pbkdf2HmacSha1(phrase, salt, 1000, 32));
  const auto iv = ToArray<engine::Rijndael256::Block>(ivBytes);
  std::vector<std::uint8_t> out;
  // The order of this list is the message format.
  for (const auto& part : {salt, ivBytes, engine::Rijndael256CbcEncrypt(key, iv, plain)}) {
    for (std::uint8_t b : part) out.push_back(b);
  }
  return out;
}

}  // namespace

TEST(PassPhraseCipher, DecryptsWhatWasSealedWithThePhrase) {
  // Empty text still seals to 96 bytes, because its padding fills one block; it must come back as
  // an empty string, not as an error.
  for (const std::string text : {"ca-app-pub-3940256099942544/6300978111", "", "Ünïcødé 越野"}) {
    const auto result = engine::DecryptWithPassPhrase(Seal(Bytes(text), kPhrase, 7), kPhrase);
    ASSERT_TRUE(result.text.has_value()) << engine::DescribePassPhraseCipherError(result.error);
    EXPECT_EQ(*result.text, text);
    EXPECT_EQ(result.error, PassPhraseCipherError::kNone);
  }
}

TEST(PassPhraseCipher, ReportsWhyBytesDoNotDecrypt) {
  const auto sealed = Seal(Bytes("ca-app-pub-1/2"), kPhrase, 1);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string phrase;
    PassPhraseCipherError error;
  };
  // The first 64 bytes are salt and IV, so 63 is too short and 64 leaves no ciphertext. The full
  // message has 96 bytes; dropping one leaves 31 bytes of ciphertext. In the last case padding is
  // correct, but 0x28 cannot follow the lead byte 0xc3.
  std::vector<Case> cases = {
      {"nothing", {}, kPhrase, PassPhraseCipherError::kTooShort},
      {"63 bytes", std::vector<std::uint8_t>(sealed.begin(), sealed.begin() + 63), kPhrase,
       PassPhraseCipherError::kTooShort},
      {"salt and IV only", std::vector<std::uint8_t>(sealed.begin(), sealed.begin() + 64), kPhrase,
       PassPhraseCipherError::kNoCipherText},
      {"partial block", std::vector<std::uint8_t>(sealed.begin(), sealed.end() - 1), kPhrase,
       PassPhraseCipherError::kPartialBlock},
      {"not UTF-8", Seal({0xc3, 0x28}, kPhrase, 2), kPhrase, PassPhraseCipherError::kNotUtf8},
  };
  for (const auto& c : cases) {
    const auto result = engine::DecryptWithPassPhrase(c.bytes, c.phrase);
    EXPECT_FALSE(result.text.has_value()) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_FALSE(engine::DescribePassPhraseCipherError(result.error).empty());
  }
  // A wrong pass phrase or a damaged byte fails: mostly by padding, sometimes by UTF-8.
  EXPECT_FALSE(engine::DecryptWithPassPhrase(sealed, "another-phrase-31-characters-ok").text.has_value());
  auto damaged = sealed;
  // The message has a single cipher block, so one flipped bit in it scrambles the whole decrypted
  // block, padding included.
  damaged.back() ^= 0x40;
  EXPECT_FALSE(engine::DecryptWithPassPhrase(damaged, kPhrase).text.has_value());
}
