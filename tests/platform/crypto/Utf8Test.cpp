/*
 * Checks the UTF-8 validator with texts it must accept and byte sequences it must refuse, many of
 * them just inside or outside a limit of the encoding.
 */
#include "platform/crypto/Utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, AcceptsWellFormedAndRefusesMalformedText) {
  // The two escaped entries are four-byte characters, the second being U+10FFFF, the highest there
  // is. A NUL inside the text is valid, and its explicit length of 10 keeps the part behind it.
  const std::string good[] = {"",
                              "plain ascii",
                              "Ünïcødé",
                              "越野",
                              "\xf0\x9f\x9a\x99",
                              "\xf4\x8f\xbf\xbf",
                              std::string("nul\0inside", 10)};
  for (const auto& text : good) EXPECT_TRUE(engine::IsValidUtf8(text)) << text;
  // Both overlong forms would decode to 0x2f, a slash that fits in one byte. The surrogate is
  // U+D800, and the entry after it is U+110000, one past the limit. The last two begin with bytes
  // that UTF-8 does not use.
  const std::string bad[] = {
      "\x80",              // continuation without lead
      "\xc3",              // cut off
      "\xc3\x28",          // bad continuation
      "\xc0\xaf",          // overlong
      "\xe0\x80\xaf",      // overlong
      "\xed\xa0\x80",      // surrogate
      "\xf4\x90\x80\x80",  // above U+10FFFF
      "\xf8\x88\x80\x80\x80",
      "\xff",
  };
  for (const auto& text : bad) EXPECT_FALSE(engine::IsValidUtf8(text));
}
