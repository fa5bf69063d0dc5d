#include "houseads/FeedDecoder.h"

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
  std::vector<std::uint8_t> bytes;
  bytes.reserve((text.size() - i) / 3 + 1);
  const char* p = text.data() + i;
  const char* const end = text.data() + text.size();
  while (true) {
    const char* digitsStart = p;
    unsigned value = 0;
    while (p != end && *p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<unsigned>(*p - '0');
      if (value > 255) {
        why = "image byte " + std::to_string(bytes.size()) + " is a number above 255";
        return std::nullopt;
      }
      ++p;
    }
    if (p == digitsStart) {
      if (p == end || *p == '-')
        why = bytes.empty() && p == end ? "the image field is empty"
                                        : "image byte " + std::to_string(bytes.size()) + " is empty (a doubled or trailing \"-\")";
      else
        why = "image byte " + std::to_string(bytes.size()) + " is not a decimal number";
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
    if (p == end) return bytes;
    if (*p != '-') {
      why = "image byte " + std::to_string(bytes.size() - 1) + " is not a decimal number";
      return std::nullopt;
    }
    ++p;
  }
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
