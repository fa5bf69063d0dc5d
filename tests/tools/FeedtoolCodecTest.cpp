#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "houseads/NewCrypt.h"
#include "tools/FeedTextEncoding.h"
#include "tools/PassFile.h"
#include "tests/support/TempFolder.h"

TEST(FeedTextEncoding, ObfuscationIsAlwaysUndoneByTheReader) {
  // K stands at the start, doubled, inside and right before the padding, so its replacement is
  // tried in each of these places.
  const std::string base64 = "KKabKcdK+/K0123456789K==";
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const std::string obfuscated = feedtool::ObfuscateFeedText(base64, seed);
    EXPECT_EQ(obfuscated.find('K'), std::string::npos);
    EXPECT_NE(obfuscated.find("*_*"), std::string::npos);
    EXPECT_EQ(NewCrypt::RemoveSubstitution(obfuscated), base64) << obfuscated;
  }
}

TEST(PassFile, AcceptsExactly31PrintableCharactersAndOneLineBreak) {
  const TempFolder dir("passfile");
  const std::string phrase = "Test pass phrase, 31 chars long";
  // The tab, 0x7f and two-byte cases still add up to 31 bytes (30 + 1 or 29 + 2), so they are
  // refused for their characters and not for their length.
  const std::pair<std::string, bool> cases[] = {
      {phrase, true},
      {phrase + "\n", true},
      {phrase + "\r\n", true},
      {phrase + "\n\n", false},
      {phrase.substr(1), false},
      {phrase + "x", false},
      {phrase.substr(1) + "\t", false},
      {phrase.substr(1) + "\x7f", false},
      {phrase.substr(2) + "\xc3\xa9", false},
      {"", false},
  };
  int index = 0;
  for (const auto& [content, valid] : cases) {
    const auto path = (dir / std::to_string(index++)).string();
    std::ofstream(path, std::ios::binary) << content;
    const auto result = feedtool::ReadPassFile(path);
    EXPECT_EQ(result.ok(), valid) << index;
    if (valid) {
      EXPECT_TRUE(*result == phrase);
    } else {
      EXPECT_FALSE(result.error().empty());
      EXPECT_EQ(result.error().find(phrase.substr(0, 10)), std::string::npos);  // never quotes the content
    }
  }
  EXPECT_FALSE(feedtool::ReadPassFile((dir / "missing").string()));
}
