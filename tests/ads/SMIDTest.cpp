/*
 * Checks how an ad unit id that may be plain or encrypted is read. Text without the strict Base64
 * shape comes back unchanged; text with that shape is decrypted with a pass phrase, and if that
 * fails there is no id and one log line. IOD is given its phrase, while SMID uses the one from
 * BuildPassPhrase, and EncodeId makes the matching input for both.
 */
#include "ads/SMID.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/BuildPassPhrase.h"
#include "tools/IdEncoding.h"

namespace {

const std::string kTestPhrase = "Test pass phrase, 31 chars long";
const std::string kTestId = "ca-app-pub-3940256099942544/1033173712";

}  // namespace

TEST(SMID, IsBase64FollowsTheShapeRules) {
  const SMID::IOD decoder(kTestPhrase);
  // The length must be a non-zero multiple of 4, with padding only at the end. In "QUJ=" the J
  // stands for 9, binary 001001, whose last two bits belong to no byte and so must be zero.
  const std::pair<std::string, bool> cases[] = {
      {"", false},
      {"Undefined", false},  // length 9
      {kTestId, false},      // "-" is not Base64
      {"QUJD", true},
      {"QUJDRA==", true},
      {"QUJDRA==\n", false},  // trailing line break
      {"QUJD\r\nQUJD", false},
      {"QU JD", false},
      {"QUJ\tD", false},
      {"QUJDRA=", false},   // length 7
      {"QUJ=", false},      // unused bits set: not canonical
      {"QU==QUJD", false},  // padding inside
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decoder.IsBase64(text), expected) << text;
}

TEST(SMID, PlainIdsComeBackUnchanged) {
  engine::LogCapture log;
  const SMID smid;
  // Even a valid encoded id counts as plain once a line break follows it, and keeps that line
  // break.
  const std::string valid = *feedtool::EncodeId(kTestId, engine::BuildPassPhrase());
  for (const std::string& text :
       {std::string("Undefined"), kTestId, valid + "\n", std::string("not base64!")}) {
    EXPECT_EQ(smid.DX(text), text);
  }
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SMID, EncodedIdsDecodeWithTheirPassPhrase) {
  const SMID smid;
  // The empty id must come back as an empty string, which differs from the nullopt of a failed
  // decode.
  for (const std::string& id : {kTestId, std::string("ca-app-pub-1234567890123456/9876543210"),
                                std::string("Ünïcødé 越野"), std::string("")}) {
    EXPECT_EQ(smid.DX(*feedtool::EncodeId(id, engine::BuildPassPhrase())), id);
    const SMID::IOD decoder(kTestPhrase);
    const std::string encoded = *feedtool::EncodeId(id, kTestPhrase);
    EXPECT_TRUE(decoder.IsBase64(encoded));
    EXPECT_EQ(decoder.D(encoded), id);
  }
}

TEST(SMID, EncodedIdThatDoesNotDecodeYieldsNoIdAndOneLogLine) {
  // The same length as kTestPhrase, so only the content of the phrase differs.
  const std::string wrongPhrase = *feedtool::EncodeId(kTestId, "Other pass phrase, 31 chars lon");
  const std::vector<std::uint8_t> sixtyFour(64, 0x41);
  // 33 bytes after the first 64 are one too many for whole cipher blocks of 8 or 16 bytes.
  const std::vector<std::uint8_t> partial(64 + 33, 0x41);
  const std::string cases[] = {
      "QUJD",                           // 3 bytes: shorter than salt and IV
      engine::Base64Encode(sixtyFour),  // salt and IV, no ciphertext
      engine::Base64Encode(partial),    // not whole blocks
      wrongPhrase,
  };
  const SMID::IOD decoder(kTestPhrase);
  for (const auto& text : cases) {
    // A fresh capture for each case, so that the count of one line belongs to this text alone.
    engine::LogCapture log;
    ASSERT_TRUE(decoder.IsBase64(text)) << text;
    EXPECT_EQ(decoder.D(text), std::nullopt) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_NE(log.Lines()[0].text.find("\"" + text + "\" looks encoded but does not decode ("),
              std::string::npos)
        << log.Lines()[0].text;
    // The log line quotes the encoded text but must not give away the pass phrase.
    EXPECT_EQ(log.Lines()[0].text.find(kTestPhrase), std::string::npos);
  }
  engine::LogCapture log;
  EXPECT_EQ(SMID().DX(wrongPhrase), std::nullopt);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Lines()[0].text.find(engine::BuildPassPhrase()) == std::string::npos);
}
