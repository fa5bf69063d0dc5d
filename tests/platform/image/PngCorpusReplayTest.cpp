// Replays the fuzzer's seed corpus through the decoder, so every build checks the inputs
// the fuzzer starts from (and any crash case added to the corpus) without libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/image/PngDecoder.h"

namespace {

namespace fs = std::filesystem;

TEST(PngCorpusReplay, EveryCorpusFileDecodesOrIsRefusedCleanly) {
  const fs::path corpus = fs::path(OFFROAD_SOURCE_DIR) / "fuzz" / "corpus" / "png";
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  int files = 0, decoded = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const auto texture = engine::DecodePng(bytes);
    const std::string& error = texture.error();
    ++files;
    if (texture) {
      ++decoded;
      EXPECT_EQ(texture->pixels.size(), std::size_t(texture->width) * texture->height * 4);
    } else {
      EXPECT_FALSE(error.empty());
    }
    // Files named valid-* are the hand-made seeds: they must keep decoding.
    if (entry.path().filename().string().starts_with("valid-")) {
      EXPECT_TRUE(texture) << texture.error();
    }
  }
  EXPECT_GE(files, 3);
  EXPECT_GE(decoded, 3);
}

}  // namespace
