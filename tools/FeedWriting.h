#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace feedtool {

// One feed item as the game reads it: kind, the image as "-"-separated decimal bytes
// (with a leading "-"), and the store id already in the encrypted text form.
std::string WriteFeedItem(std::string_view kind, std::span<const std::uint8_t> image,
                          std::string_view encryptedId);

// The whole feed: every item introduced by the separator "spliting".
std::string WriteFeed(const std::vector<std::string>& items);

}  // namespace feedtool
