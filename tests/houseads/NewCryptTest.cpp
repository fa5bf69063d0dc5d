#include "houseads/NewCrypt.h"

#include <gtest/gtest.h>

#include "houseads/Secure.h"
#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "tools/FeedTextEncoding.h"
#include "tools/PassPhraseEncryption.h"

namespace {

const std::string kUrl = "http://127.0.0.1:8080/feed.txt";

// A plain Base64 feed text with a K in it, from a fixed salt and IV (the first of a
// few tries whose encoding holds a K), so the test is the same on every run.
std::string Base64WithK(const std::string& plain, const std::string& phrase) {
  for (std::uint8_t seed = 0;; ++seed) {
    std::vector<std::uint8_t> salt(32, seed), iv(32, static_cast<std::uint8_t>(seed + 1));
    std::string text = engine::Base64Encode(*feedtool::EncryptWithPassPhrase(plain, phrase, salt, iv));
    if (text.find('K') != std::string::npos) return text;
  }
}

std::string Substitute(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 5 == 2) out += "*_*";
    out += text[i] == 'K' ? std::string("?-#-?") : std::string(1, text[i]);
  }
  return out + "*_*";
}

}  // namespace

TEST(NewCrypt, RemoveSubstitutionReplacesKsFirstThenDropsFiller) {
  const std::pair<const char*, const char*> cases[] = {
      {"?-#-?", "K"},
      {"a*_*b", "ab"},
      {"?-#-?"
       "?-#-?*_*?-#-?",
       "KKK"},
      {"*_**_*", ""},
      {"?-#*_*-?", "?-#-?"},  // filler inside the K code: the K is not restored
      {"*_?-#-?_*", "*_K_*"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(NewCrypt::RemoveSubstitution(in), out) << in;
}

TEST(NewCrypt, DecryptsPlainAndObfuscatedTexts) {
  const std::string phrase = engine::BuildPassPhrase();
  const std::string plain = Base64WithK(kUrl, phrase);
  EXPECT_EQ(NewCrypt::Decrypt(plain), kUrl);
  // A "?-#-?" yields a K, and "*_*" filler anywhere in the Base64 has no effect.
  const std::string substituted = Substitute(plain);
  ASSERT_NE(substituted.find("?-#-?"), std::string::npos);
  EXPECT_EQ(NewCrypt::Decrypt(substituted), kUrl);
  EXPECT_EQ(NewCrypt::Decrypt(*feedtool::EncodeFeedText("com.studio.racer", phrase, true)),
            "com.studio.racer");
}

TEST(NewCrypt, TextThatDoesNotDecryptYieldsNothingAndIsLogged) {
  const std::string cases[] = {
      "",
      "not base64 at all",
      Substitute(Base64WithK(kUrl, "Other pass phrase, 31 chars lon")),
      "QUJD",
      Base64WithK(kUrl, engine::BuildPassPhrase()) + "\n",
  };
  for (const auto& text : cases) {
    engine::LogCapture log;
    EXPECT_EQ(NewCrypt::Decrypt(text), std::nullopt) << text;
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("NewCrypt"), std::string::npos);
    EXPECT_TRUE(log.Lines()[0].text.find(engine::BuildPassPhrase()) == std::string::npos);
  }
}

TEST(Secure, DecryptsWithTheGivenPassPhraseAndSaysWhyNot) {
  const std::string phrase = "Test pass phrase, 31 chars long";
  const std::string text = Base64WithK("com.example.app", phrase);
  const auto good = Secure::Decrypt(text, phrase);
  EXPECT_EQ(good.text, "com.example.app");
  EXPECT_TRUE(good.failure.empty());

  const auto wrong = Secure::Decrypt(text, engine::BuildPassPhrase());
  EXPECT_FALSE(wrong.text.has_value());
  EXPECT_FALSE(wrong.failure.empty());
  EXPECT_EQ(Secure::Decrypt("K*_*K", phrase).failure, "not Base64");  // no substitution at this level
}
