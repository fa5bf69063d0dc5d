/*
 * Builds the feed as plain text, first wrapping the fields of one item in bracketed tags and then
 * joining finished items.
 */
#include "tools/FeedWriting.h"

namespace feedtool {

std::string WriteFeedItem(std::string_view kind, std::span<const std::uint8_t> image,
                          std::string_view encryptedId) {
  std::string item;
  // A byte takes at most four characters, as in "-255"; the 64 covers the 49 characters of tags
  // and a short kind.
  item.reserve(image.size() * 4 + encryptedId.size() + 64);
  item += "[{head}]";
  item += kind;
  item += "[{/head}][{bits}]";
  for (std::uint8_t byte : image) {
    item += '-';
    item += std::to_string(byte);
  }
  item += "[{/bits}][{bid}]";
  item += encryptedId;
  item += "[{/bid}]";
  return item;
}

std::string WriteFeed(const std::vector<std::string>& items) {
  std::string feed;
  for (const auto& item : items) {
    feed += "spliting";
    feed += item;
  }
  return feed;
}

}  // namespace feedtool
