/*
 * Checks the Base64 encoder and decoder against known pairs, against each other over many lengths,
 * and against text the decoder must refuse. The decoder returns an optional, so a refusal is
 * distinct from the valid empty result of empty text.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(engine::Base64Encode(Bytes(plain)), encoded);
    const auto decoded = engine::Base64Decode(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
  std::vector<std::uint8_t> bytes;
  // Lengths 0 to 299 cover the three padding cases many times. The factor 7 is odd, so 256
  // successive values of i * 7 + 3 give 256 different bytes.
  for (int i = 0; i < 300; ++i) {
    const std::string encoded = engine::Base64Encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(engine::Base64Decode(encoded), bytes);
    bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
  }
  // The bits split into 62, 63, 62, 63, the two values whose characters differ in the URL-safe
  // alphabet.
  EXPECT_EQ(engine::Base64Encode(std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}), "+/+/");
}

TEST(Base64, RejectsEverythingThatIsNotCanonical) {
  // "Zg==" is the one accepted spelling of "f": h is 33, binary 100001, and sets a bit below the
  // two that are used. The last entry needs its explicit length, as a plain literal would end at
  // the NUL.
  const std::string rejected[] = {
      "Zg=",       // length not a multiple of 4
      "Zg",        //
      "Zh==",      // unused bits set
      "Zm9=",      //
      "Zg==Zg==",  // padding in the middle
      "Z===",      // three padding characters
      "====",      //
      "=AAA",      //
      "Zm9v\n",    // white space
      "Zm9v\r\n",  //
      "Zm 9",      //
      "Zm\t9",     //
      "Zm-v",      // URL-safe alphabet
      "Zm_v",      //
      "Zm9\xc3",   // non-ASCII
      std::string("Zm\0v", 4),
  };
  for (const auto& text : rejected) EXPECT_FALSE(engine::Base64Decode(text).has_value()) << text;
}
