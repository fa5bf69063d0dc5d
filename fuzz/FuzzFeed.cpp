// Feeds arbitrary bytes to the house-ad feed decoder, as a downloaded response body,
// and every decoded image to the PNG loader, as the feed manager does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "houseads/FeedDecoder.h"
#include "platform/image/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = FeedDecoder::ReadBody(std::string_view(reinterpret_cast<const char*>(data), size));
  for (unsigned char c : text)
    if (c > 127) std::abort();
  const auto items = FeedDecoder::SplitItems(text);
  const DecodedFeed feed = FeedDecoder::Decode(text);
  // Every item before the stop is decoded; without a stop, every item is.
  if (feed.stop ? (feed.stop->itemIndex != feed.items.size() || feed.stop->reason.empty())
                : feed.items.size() != items.size())
    std::abort();
  for (const FeedItem& item : feed.items) {
    if (item.imageBytes.empty()) std::abort();
    const engine::Texture texture = engine::LoadPng(item.imageBytes);
    if (texture.pixels.size() != std::size_t(texture.width) * std::size_t(texture.height) * 4) std::abort();
  }
  return 0;
}
