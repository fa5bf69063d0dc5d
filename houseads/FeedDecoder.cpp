#include "houseads/FeedDecoder.h"

#include <bit>
#include <cstring>

namespace {

constexpr std::string_view kSeparator = "spliting";

bool IsSeparatorLetter(char c) {
  return c == 's' || c == 'p' || c == 'l' || c == 't' || c == 'i' || c == 'n' || c == 'g';
}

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
  for (size_t hit = text.find(kSeparator); hit != std::string_view::npos; hit = text.find(kSeparator, start)) {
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
  if (open == std::string_view::npos || content.find(endTag) == std::string_view::npos) return Between::Missing;
  const size_t from = open + startTag.size();
  const size_t close = content.find(endTag, from);
  if (close == std::string_view::npos) return Between::ClosedBeforeOpened;
  out = content.substr(from, close - from);
  return Between::Found;
}

std::optional<std::vector<std::uint8_t>> FeedDecoder::ParseImageBytes(std::string_view text, std::string& why) {
  size_t i = 0;
  while (i < text.size() && text[i] == '-') ++i;
  const char* p = text.data() + i;
  const char* const end = text.data() + text.size();
  // Every byte but the last takes at least two characters ("7-"), which bounds the count.
  std::vector<std::uint8_t> bytes((text.size() - i) / 2 + 1);
  std::uint8_t* out = bytes.data();
  const auto digit = [&](const char* q) { return q != end && static_cast<unsigned char>(*q - '0') < 10; };
  const auto fail = [&why, start = bytes.data()](const std::uint8_t* at, const char* what) {
    why = "image byte " + std::to_string(at - start) + " " + what;
    return std::nullopt;
  };
  while (true) {
    // Fast path for the common shape, one to three digits then "-": four characters are
    // read as one word, the dash found by a zero-byte test and the digits checked and
    // weighted together, without branching on the number's length. Anything else goes
    // through the careful steps below.
    if (end - p >= 4) {
      std::uint32_t word;
      std::memcpy(&word, p, 4);
      const std::uint32_t dashes = word ^ 0x2D2D2D2Du;
      const std::uint32_t zero = (dashes - 0x01010101u) & ~dashes & 0x80808080u;
      const unsigned len = zero ? static_cast<unsigned>(std::countr_zero(zero)) >> 3 : 0;
      if (len >= 1) {
        const std::uint32_t mask = (1u << (len * 8)) - 1;
        const std::uint32_t digits = (word - 0x30303030u) & mask;
        const bool decimal = (((digits | (digits + 0x76767676u)) & 0x80808080u & mask) == 0) &&
                             ((word & mask) == ((digits + 0x30303030u) & mask));
        static constexpr unsigned kHundreds[4] = {0, 1, 10, 100}, kTens[4] = {0, 0, 1, 10}, kOnes[4] = {0, 0, 0, 1};
        const unsigned value = (digits & 0xFF) * kHundreds[len] + ((digits >> 8) & 0xFF) * kTens[len] +
                               ((digits >> 16) & 0xFF) * kOnes[len];
        if (decimal && value <= 255) {
          *out++ = static_cast<std::uint8_t>(value);
          p += len + 1;
          continue;
        }
      }
    }
    if (!digit(p)) {
      if (p == end && out == bytes.data()) {
        why = "the image field is empty";
        return std::nullopt;
      }
      return (p == end || *p == '-') ? fail(out, "is empty (a doubled or trailing \"-\")") : fail(out, "is not a decimal number");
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
