/*
 * Compares the phrase built by the library with the contents of a pass file, then searches the
 * library's binary for it. Both paths come from macros that the build must define.
 */
#include "platform/crypto/BuildPassPhrase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(BuildPassPhrase, IsThePhraseOfThePassFile) {
  // Trailing line breaks are not part of the phrase, but trailing spaces are kept and would count.
  std::string expected = ReadFile(PASS_FILE);
  while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
  const std::string phrase = engine::BuildPassPhrase();
  ASSERT_EQ(phrase.size(), 31u);
  for (char c : phrase) EXPECT_TRUE(c >= 0x20 && c <= 0x7e);
  EXPECT_TRUE(phrase == expected);  // not EXPECT_EQ: a failure must not print the phrase
}

TEST(BuildPassPhrase, DoesNotStandInTheLibraryAsPlainText) {
  const std::string library = ReadFile(CRYPTO_LIBRARY);
  // ReadFile gives an empty string for a file it cannot open, and the search below would then pass
  // without having looked at anything.
  ASSERT_FALSE(library.empty());
  EXPECT_TRUE(library.find(engine::BuildPassPhrase()) == std::string::npos);
}
