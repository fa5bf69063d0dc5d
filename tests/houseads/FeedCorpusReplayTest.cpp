// Replays the feed fuzzer's seed corpus through the decoder, so every build checks the
// inputs the fuzzer starts from (and any crash case added to the corpus) without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "houseads/FeedDecoder.h"
#include "platform/image/PngDecoder.h"

namespace fs = std::filesystem;

TEST(FeedCorpusReplay, EverySeedDecodesUpToItsStop) {
  const fs::path corpus = fs::path(OFFROAD_SOURCE_DIR) / "fuzz" / "corpus" / "feed";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  // Items decoded and whether the decoding stops, for the seeds whose outcome is known.
  const std::map<std::string, std::pair<size_t, bool>> known = {{"two-items.feed", {2, false}},
                                                                {"trailing-separator.feed", {2, true}},
                                                                {"above-255.feed", {0, true}},
                                                                {"doubled-dash.feed", {0, true}},
                                                                {"closing-before-opening.feed", {0, true}},
                                                                {"not-png.feed", {1, false}},
                                                                {"icon-obfuscated.feed", {1, false}}};
  size_t seeds = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const DecodedFeed feed = FeedDecoder::Decode(FeedDecoder::ReadBody(body));
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    if (feed.stop) {
      EXPECT_EQ(feed.items.size(), feed.stop->itemIndex);
      EXPECT_FALSE(feed.stop->reason.empty());
    }
    for (const FeedItem& item : feed.items) {
      const engine::Texture t = engine::LoadPng(item.imageBytes);
      EXPECT_EQ(size_t(t.width) * size_t(t.height) * 4, t.pixels.size());
    }
    if (auto it = known.find(name); it != known.end()) {
      EXPECT_EQ(it->second.first, feed.items.size());
      EXPECT_EQ(it->second.second, feed.stop.has_value());
    }
    ++seeds;
  }
  EXPECT_GE(seeds, known.size());
}
