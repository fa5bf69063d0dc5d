/*
 * Checks the key derivation against published results, then its handling of NUL bytes, zero
 * arguments and empty input. The function returns an optional, which is empty when it refuses its
 * arguments.
 */
#include "platform/crypto/Pbkdf2.h"

#include <gtest/gtest.h>

#include "tests/platform/crypto/TestBytes.h"

using namespace crypto_test;

// RFC 6070, PBKDF2-HMAC-SHA1.
TEST(Pbkdf2, MatchesTheRfc6070Vectors) {
  struct Case {
    const char* password;
    const char* salt;
    int iterations;
    std::size_t length;
    const char* key;
  };
  // SHA-1 yields 20 bytes, so a 25-byte key needs a second block, of which five bytes are used.
  // The counts 1 and 2 show whether the first iteration is counted correctly.
  const Case cases[] = {
      {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
  };
  for (const auto& c : cases) {
    const auto key = engine::Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, c.length);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(ToHex(*key), c.key) << c.password << " " << c.iterations;
  }
  // A password with a NUL byte is taken whole, not cut at the NUL.
  const auto withNul =
      engine::Pbkdf2HmacSha1(std::string_view("pass\0word", 9), Bytes(std::string("sa\0lt", 5)), 4096, 16);
  // The lengths 9 and 5 are given explicitly because the bare literals would shrink to "pass" and
  // "sa".
  ASSERT_TRUE(withNul.has_value());
  EXPECT_EQ(ToHex(*withNul), "56fa6aa75548099dcc37d7f03425e0c3");
}

TEST(Pbkdf2, RefusesZeroIterationsOrLength) {
  EXPECT_FALSE(engine::Pbkdf2HmacSha1("password", Bytes("salt"), 0, 32).has_value());
  EXPECT_FALSE(engine::Pbkdf2HmacSha1("password", Bytes("salt"), 1000, 0).has_value());
  // An empty password and an empty salt are valid input; just a zero count or length is refused.
  EXPECT_TRUE(engine::Pbkdf2HmacSha1("", {}, 1, 32).has_value());
}
