#include "houseads/FeedDecoder.h"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr std::string_view kSeparator = "spliting";

bool IsSeparatorLetter(char c) {
  return c == 's' || c == 'p' || c == 'l' || c == 't' || c == 'i' || c == 'n' || c == 'g';
}

// Room the block reader may write past the last number it keeps.
constexpr size_t kBlockSlack = 16;

#if defined(__x86_64__) || defined(__i386__)

// For each 8-bit mask, the shuffle that gathers the bytes at its set bits to the front.
struct PackTable {
  alignas(16) std::uint8_t lanes[256][8];
  constexpr PackTable() : lanes() {
    for (unsigned mask = 0; mask < 256; ++mask) {
      unsigned n = 0;
      for (unsigned bit = 0; bit < 8; ++bit)
        if (mask & (1u << bit)) lanes[mask][n++] = static_cast<std::uint8_t>(bit);
      while (n < 8) lanes[mask][n++] = 0x80;  // a zero byte
    }
  }
};
constexpr PackTable kPack;

// Reads 16 characters at a time from `p`, the start of a number, for as long as every
// number that a block ends is one to three digits, at most 255, ended by a single "-" and
// preceded only by digits. The value of a number is worked out at its "-" from the three
// characters before it (the block before lends its last ones), so each block is read once
// and where a number begins is never searched for.
// Returns the start of the first number not written to `out`.
__attribute__((target("ssse3,popcnt"))) const char* ReadWholeBlocksSsse3(const char* p, const char* end,
                                                                         std::uint8_t*& out) {
  const __m128i zeroChar = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9), dashChar = _mm_set1_epi8('-');
  // Looked up by a digit: ten times it, a hundred times it (the hundreds digit of a byte is
  // at most 2), and the most the last two digits may make under it.
  const __m128i times10 = _mm_setr_epi8(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0, 0);
  const __m128i times100 = _mm_setr_epi8(0, 100, char(200), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m128i mostBelow = _mm_setr_epi8(99, 99, 55, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0);
  __m128i prevIsDigit = _mm_setzero_si128(), prevDigits = _mm_setzero_si128();  // before `p`: a separator
  const char* next = p;
  std::uint8_t* o = out;
  for (; end - p >= 16; p += 16) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i isDash = _mm_cmpeq_epi8(chars, dashChar);
    const __m128i digits0 = _mm_sub_epi8(chars, zeroChar);
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digits0, nine), digits0);
    const __m128i digits = _mm_and_si128(digits0, isDigit);
    // Lane k of `isDigitN` tells whether the character N places before character k is a
    // digit; `ones`, `tens` and `hundreds` hold the digits 1, 2 and 3 places before it, or 0
    // where they belong to no number ending at character k.
    const __m128i isDigit1 = _mm_alignr_epi8(isDigit, prevIsDigit, 15);
    const __m128i isDigit2 = _mm_alignr_epi8(isDigit, prevIsDigit, 14);
    const __m128i isDigit3 = _mm_alignr_epi8(isDigit, prevIsDigit, 13);
    const __m128i isDigit4 = _mm_alignr_epi8(isDigit, prevIsDigit, 12);
    const __m128i ones = _mm_alignr_epi8(digits, prevDigits, 15);
    const __m128i tens = _mm_and_si128(_mm_alignr_epi8(digits, prevDigits, 14), isDigit1);
    const __m128i hundreds =
        _mm_and_si128(_mm_alignr_epi8(digits, prevDigits, 13), _mm_and_si128(isDigit1, isDigit2));
    const __m128i lastTwo = _mm_add_epi8(_mm_shuffle_epi8(times10, tens), ones);
    const __m128i value = _mm_add_epi8(_mm_shuffle_epi8(times100, hundreds), lastTwo);
    const __m128i above255 = _mm_cmpgt_epi8(lastTwo, _mm_shuffle_epi8(mostBelow, hundreds));
    const __m128i fourDigits =
        _mm_and_si128(_mm_and_si128(isDigit1, isDigit2), _mm_and_si128(isDigit3, isDigit4));
    // At a "-": the number before it is empty, longer than three digits or above 255.
    const __m128i wrong = _mm_or_si128(_mm_andnot_si128(isDigit1, isDash),
                                       _mm_and_si128(isDash, _mm_or_si128(fourDigits, above255)));
    if (_mm_movemask_epi8(wrong) != 0 || _mm_movemask_epi8(_mm_or_si128(isDash, isDigit)) != 0xFFFF) break;

    const unsigned dashes = static_cast<unsigned>(_mm_movemask_epi8(isDash));
    const unsigned low = dashes & 0xFF, high = dashes >> 8;
    _mm_storel_epi64(
        reinterpret_cast<__m128i*>(o),
        _mm_shuffle_epi8(value, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.lanes[low]))));
    o += std::popcount(low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o),
                     _mm_shuffle_epi8(_mm_srli_si128(value, 8),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kPack.lanes[high]))));
    o += std::popcount(high);
    if (dashes) next = p + (32 - std::countl_zero(dashes));
    prevIsDigit = isDigit;
    prevDigits = digits;
  }
  out = o;
  return next;
}

const char* ReadWholeBlocks(const char* p, const char* end, std::uint8_t*& out) {
  static const bool hasSsse3 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  return hasSsse3 ? ReadWholeBlocksSsse3(p, end, out) : p;
}

#else

const char* ReadWholeBlocks(const char* p, const char*, std::uint8_t*&) { return p; }

#endif

}  // namespace

std::string FeedDecoder::ReadBody(std::string_view body) {
  size_t start = 0;
  while (start < body.size() && IsSeparatorLetter(body[start])) ++start;
  std::string text(body.substr(start));
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return text;
}

std::vector<std::string_view> FeedDecoder::SplitItems(std::string_view text) {
  std::vector<std::string_view> items;
  size_t start = 0;
  for (size_t hit = text.find(kSeparator); hit != std::string_view::npos;
       hit = text.find(kSeparator, start)) {
    items.push_back(text.substr(start, hit - start));
    start = hit + kSeparator.size();
  }
  items.push_back(text.substr(start));
  return items;
}

FeedDecoder::Between FeedDecoder::FindBetween(std::string_view content, std::string_view startTag,
                                              std::string_view endTag, std::string_view& out) {
  out = {};
  const size_t open = content.find(startTag);
  if (open == std::string_view::npos) return Between::Missing;
  const size_t from = open + startTag.size();
  const size_t close = content.find(endTag, from);
  // Only when no end tag follows is the text before the start tag searched as well.
  if (close == std::string_view::npos)
    return content.find(endTag) == std::string_view::npos ? Between::Missing : Between::ClosedBeforeOpened;
  out = content.substr(from, close - from);
  return Between::Found;
}

std::optional<std::vector<std::uint8_t>> FeedDecoder::ParseImageBytes(std::string_view text,
                                                                      std::string& why) {
  size_t i = 0;
  while (i < text.size() && text[i] == '-') ++i;
  const char* p = text.data() + i;
  const char* const end = text.data() + text.size();
  // Every byte but the last takes at least two characters ("7-"), which bounds the count;
  // the block reader may write up to 16 bytes past the last number it keeps.
  std::vector<std::uint8_t> bytes((text.size() - i) / 2 + 1 + kBlockSlack);
  std::uint8_t* out = bytes.data();
  const auto digit = [&](const char* q) { return q != end && static_cast<unsigned char>(*q - '0') < 10; };
  const auto fail = [&why, start = bytes.data()](const std::uint8_t* at, const char* what) {
    why = "image byte " + std::to_string(at - start) + " " + what;
    return std::nullopt;
  };
  while (true) {
    // Whole blocks of well-formed numbers at once; whatever they stop at (the text's last
    // characters, or anything unusual) goes through the careful steps below.
    p = ReadWholeBlocks(p, end, out);
    if (!digit(p)) {
      if (p == end && out == bytes.data()) {
        why = "the image field is empty";
        return std::nullopt;
      }
      return (p == end || *p == '-') ? fail(out, "is empty (a doubled or trailing \"-\")")
                                     : fail(out, "is not a decimal number");
    }
    // Up to three digits without a check, then any further ones (leading zeros) one by one.
    unsigned value = static_cast<unsigned>(*p++ - '0');
    if (digit(p)) {
      value = value * 10 + static_cast<unsigned>(*p++ - '0');
      if (digit(p)) {
        value = value * 10 + static_cast<unsigned>(*p++ - '0');
        while (digit(p)) {
          if (value > 255) break;
          value = value * 10 + static_cast<unsigned>(*p++ - '0');
        }
      }
    }
    if (value > 255) return fail(out, "is a number above 255");
    *out++ = static_cast<std::uint8_t>(value);
    if (p == end) break;
    if (*p != '-') return fail(out, "is not a decimal number");
    ++p;
  }
  bytes.resize(static_cast<size_t>(out - bytes.data()));
  return bytes;
}

std::optional<FeedItem> FeedDecoder::DecodeItem(std::string_view item, std::string& why) {
  struct Field {
    std::string_view name, open, close;
    std::string_view value;
  };
  Field fields[] = {{"kind", "[{head}]", "[{/head}]", {}},
                    {"image", "[{bits}]", "[{/bits}]", {}},
                    {"store id", "[{bid}]", "[{/bid}]", {}}};
  for (Field& f : fields) {
    if (FindBetween(item, f.open, f.close, f.value) == Between::ClosedBeforeOpened) {
      why = "the " + std::string(f.name) + " field closes before it opens";
      return std::nullopt;
    }
  }
  auto bytes = ParseImageBytes(fields[1].value, why);
  if (!bytes) return std::nullopt;
  return FeedItem{std::string(fields[0].value), std::string(fields[2].value), std::move(*bytes)};
}

DecodedFeed FeedDecoder::Decode(std::string_view text) {
  DecodedFeed feed;
  const auto items = SplitItems(text);
  for (size_t i = 0; i < items.size(); ++i) {
    std::string why;
    auto item = DecodeItem(items[i], why);
    if (!item) {
      feed.stop = FeedStop{i, std::move(why)};
      break;
    }
    feed.items.push_back(std::move(*item));
  }
  return feed;
}
