/*
 * Checks FeedDecoder::ParseImageBytes, which turns text such as "12-0-255" into bytes, against
 * PlainImageBytes, a slow reader that serves as the reference. ExpectSameAsPlain runs both on one
 * text and compares the bytes, or the failure reasons when the text is refused. One test needs no
 * reference, since it builds its texts from known bytes. The others feed random flawed texts and
 * hand-picked edge texts through the comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "houseads/FeedDecoder.h"

namespace {

// The decimal-byte rules written the plain way, one character at a time, to hold the
// decoder's faster reading against.
std::optional<std::vector<std::uint8_t>> PlainImageBytes(std::string_view text, std::string& why) {
  // Leading dashes are skipped, so "--5" reads as 5, while a text with nothing but dashes counts
  // as empty.
  size_t i = 0;
  while (i < text.size() && text[i] == '-') ++i;
  if (i == text.size()) {
    why = "the image field is empty";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  const auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  const auto fail = [&](const char* what) {
    // Only good bytes have been pushed by now, so the size is the zero-based index of the failing
    // piece: "1-300" fails at image byte 1.
    why = "image byte " + std::to_string(bytes.size()) + " " + what;
    return std::nullopt;
  };
  while (true) {
    if (!isDigit(i))
      return (i == text.size() || text[i] == '-') ? fail("is empty (a doubled or trailing \"-\")")
                                                  : fail("is not a decimal number");
    unsigned value = 0;
    // Capping at 1000 keeps a long digit run from wrapping round to a small value, and leading
    // zeros leave the value at 0.
    for (; isDigit(i); ++i) value = std::min(value * 10 + unsigned(text[i] - '0'), 1000u);
    // Tested before the character after the digits, so "256x" is reported as above 255 and not as
    // a malformed number.
    if (value > 255) return fail("is a number above 255");
    bytes.push_back(static_cast<std::uint8_t>(value));
    if (i == text.size()) return bytes;
    if (text[i] != '-') return fail("is not a decimal number");
    ++i;
  }
}

// A failed ASSERT leaves only this helper, so a caller's loop goes on to its next text.
void ExpectSameAsPlain(const std::string& text) {
  std::string whyFast = "unset", whyPlain = "unset";
  const auto fast = FeedDecoder::ParseImageBytes(text, whyFast);
  const auto plain = PlainImageBytes(text, whyPlain);
  ASSERT_EQ(fast.has_value(), plain.has_value()) << text;
  if (plain) {
    ASSERT_EQ(*fast, *plain) << text;
  } else {
    ASSERT_EQ(whyFast, whyPlain) << text;
  }
}

TEST(ImageBytesTest, EveryByteValueAtEveryOffsetReadsBack) {
  std::vector<std::uint8_t> values(256);
  for (unsigned v = 0; v < 256; ++v) values[v] = static_cast<std::uint8_t>(v);
  std::mt19937 random(7);
  for (int round = 0; round < 40; ++round) {
    std::shuffle(values.begin(), values.end(), random);
    // 0 to 16 leading dashes shift where the numbers fall in the text.
    std::string text(static_cast<size_t>(round % 17), '-');
    for (std::uint8_t v : values) text += std::to_string(v) + "-";
    text.pop_back();
    std::string why;
    const auto bytes = FeedDecoder::ParseImageBytes(text, why);
    ASSERT_TRUE(bytes) << why;
    EXPECT_EQ(*bytes, values);
  }
}

TEST(ImageBytesTest, StopsWhereThePlainReadingStops) {
  std::mt19937 random(2024);
  const auto pick = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
  const char junk[] = {'/', ':', 'a', ' ', '+', '\0', '\x7f', '\x80', '\xff', '['};
  for (int round = 0; round < 20000; ++round) {
    std::string text(pick(4) == 0 ? pick(3) : 0, '-');
    const unsigned numbers = pick(4) == 0 ? pick(6) : 1 + pick(120);
    const unsigned flaws = pick(3);  // most texts carry one or two flaws somewhere
    std::vector<unsigned> flawAt;
    // An index equal to numbers matches no piece, so some texts get fewer flaws than drawn.
    for (unsigned f = 0; f < flaws; ++f) flawAt.push_back(pick(numbers + 1));
    for (unsigned n = 0; n < numbers; ++n) {
      if (n) text += '-';
      const bool flawed = std::find(flawAt.begin(), flawAt.end(), n) != flawAt.end();
      if (!flawed) {
        text += std::to_string(pick(256));
        continue;
      }
      // Not each flaw makes the text invalid: padded numbers and runs of zeros still read as
      // bytes.
      switch (pick(9)) {
        case 0: text += std::string(1 + pick(4), '0') + std::to_string(pick(256)); break;  // leading zeros
        case 1: text += std::to_string(256 + pick(744)); break;
        case 2: text += std::to_string(1000 + pick(100000)); break;
        case 3: text += "-"; break;  // a doubled separator
        case 4: break;               // an empty piece
        case 5: text += junk[pick(sizeof junk)]; break;
        case 6: text += std::to_string(pick(256)) + junk[pick(sizeof junk)]; break;
        case 7: text += junk[pick(sizeof junk)] + std::to_string(pick(256)); break;
        default: text += std::string(16 + pick(20), '0'); break;  // a long run of zeros
      }
    }
    if (pick(10) == 0) text += '-';  // a trailing separator
    ExpectSameAsPlain(text);
  }
}

// The plain reader supplies the expected results. For example, the list 1 to 13 with a trailing
// dash fails as image byte 13, after thirteen good bytes.
TEST(ImageBytesTest, EdgeTexts) {
  for (const char* text :
       {"", "-", "---", "0", "255", "256", "0000000000000000000255", "00000000000000000000256",
        "1-2-3-4-5-6-7-8-9-10-11-12-13", "1-2-3-4-5-6-7-8-9-10-11-12-13-", "1-2-3-4-5-6-7-8--9-10-11-12-13",
        "1-2-3-4-5-6-7-8-9-10-11-12-13-x", "100-200-255-256-1-1-1-1-1-1-1",
        "1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-1-0009"})
    ExpectSameAsPlain(text);
}

}  // namespace
