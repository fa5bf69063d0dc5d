/*
 * Checks that PNG bytes decode to RGBA8 pixels with the top row first, and that damaged, foreign
 * or oversized input is refused. DecodePng reports a reason for a refusal, while LoadPng gives an
 * empty texture for the same bytes, so several tests try both. Valid input comes from the engine's
 * own encoder for the round trip and the damage tests, and from the fixture encoder for the colour
 * types and false headers.
 */
#include "platform/image/PngDecoder.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/image/PngEncoder.h"
#include "tests/platform/image/PngFixtures.h"
#include "tests/support/Refusal.h"

namespace {

using engine::DecodePng;
using engine::Texture;
using pngfixtures::RawImage;

using Rgba = std::array<std::uint8_t, 4>;

// Pixels lie row by row, four bytes each: (4, 0) starts at byte 16. There is no range check, so
// callers make sure of the size first.
Rgba PixelAt(const Texture& t, int x, int y) {
  const std::size_t i = (std::size_t(y) * t.width + x) * 4;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

// Red follows x and green follows y, so a flipped or transposed image does not compare equal.
// Values stay within a byte for the 5 x 3 size used here, where red reaches 160 and green 120.
Texture Gradient(int width, int height) {
  Texture t;
  t.width = width;
  t.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.pixels.insert(t.pixels.end(), {std::uint8_t(x * 40), std::uint8_t(y * 60), std::uint8_t(x + y),
                                       std::uint8_t(255 - x)});
  return t;
}

// Dereferences the result unchecked, so it relies on the encoding that the round trip test
// asserts.
std::vector<std::uint8_t> ValidPng() { return *engine::EncodePng(Gradient(5, 3)); }

TEST(PngDecoder, RoundTripKeepsSizeAndEveryPixelTopRowFirst) {
  const Texture original = Gradient(5, 3);
  const auto bytes = engine::EncodePng(original);
  ASSERT_TRUE(bytes);
  const auto decoded = DecodePng(*bytes);
  ASSERT_TRUE(decoded) << decoded.error();
  EXPECT_EQ(decoded->width, 5);
  EXPECT_EQ(decoded->height, 3);
  EXPECT_EQ(decoded->pixels, original.pixels);
  // At x = 4, y = 0: 4 * 40, 0 * 60, 4 + 0 and 255 - 4.
  EXPECT_EQ(PixelAt(*decoded, 4, 0), (Rgba{160, 0, 4, 251}));
}

struct ColourCase {
  const char* name;
  RawImage image;
  Rgba first, last;  // expected RGBA8 of the first and last pixel
};

// Each image gives width, height, PNG colour type, bit depth, samples, palette and palette alphas.
// Sixteen-bit channels come down to eight, so 0xAB 0xCD reads as 0xAB. In palette2 the one byte
// holds the indices 0, 1, 2 and 3, two bits each. In palette8 the alphas cover only entries 0 and
// 1, so entry 2 is opaque.
std::vector<ColourCase> ColourCases() {
  return {
      {"grey8", {2, 1, 0, 8, {10, 200}, {}, {}}, {10, 10, 10, 255}, {200, 200, 200, 255}},
      {"grey1", {8, 1, 0, 1, {0b10000000}, {}, {}}, {255, 255, 255, 255}, {0, 0, 0, 255}},
      {"greyAlpha8", {2, 1, 4, 8, {7, 100, 9, 0}, {}, {}}, {7, 7, 7, 100}, {9, 9, 9, 0}},
      {"rgb8", {2, 1, 2, 8, {1, 2, 3, 4, 5, 6}, {}, {}}, {1, 2, 3, 255}, {4, 5, 6, 255}},
      {"rgb16",
       {1, 2, 2, 16, {0xAB, 0xCD, 0x12, 0x34, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00}, {}, {}},
       {0xAB, 0x12, 0xFF, 255},
       {0, 0, 0x80, 255}},
      {"rgba16",
       {1, 1, 6, 16, {0xFF, 0xFF, 0, 0, 0x40, 0x00, 0x80, 0x00}, {}, {}},
       {255, 0, 0x40, 0x80},
       {255, 0, 0x40, 0x80}},
      {"palette8",
       {3, 1, 3, 8, {0, 1, 2}, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {0, 128}},
       {10, 20, 30, 0},
       {70, 80, 90, 255}},
      {"palette2",
       {4, 1, 3, 2, {0b00011011}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, {}},
       {1, 1, 1, 255},
       {4, 4, 4, 255}},
  };
}

TEST(PngDecoder, EveryColourTypeAndDepthBecomesRgba8) {
  for (const auto& c : ColourCases()) {
    SCOPED_TRACE(c.name);
    const auto decoded = DecodePng(pngfixtures::Encode(c.image));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width, int(c.image.width));
    EXPECT_EQ(decoded->height, int(c.image.height));
    // Asserted, because PixelAt would read past the end of a shorter buffer.
    ASSERT_EQ(decoded->pixels.size(), std::size_t(decoded->width) * decoded->height * 4);
    EXPECT_EQ(PixelAt(*decoded, 0, 0), c.first);
    EXPECT_EQ(PixelAt(*decoded, decoded->width - 1, decoded->height - 1), c.last);
  }
}

TEST(PngDecoder, TruncatedFilesAreRefusedWhereverTheyAreCut) {
  // The signature is 8 bytes and the header chunk 25, so keeping 33 stops right after the header.
  // IEND is 12 bytes: dropping 12 removes it whole, dropping 5 or 1 cuts into it.
  const auto whole = ValidPng();
  // Cut inside the signature, after the header, inside the image data, and inside IEND
  // (which libspng alone would accept).
  for (std::size_t keep : {std::size_t{4}, std::size_t{33}, whole.size() / 2 + 10, whole.size() - 12,
                           whole.size() - 5, whole.size() - 1}) {
    SCOPED_TRACE(keep);
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + keep);
    std::string error;
    error = Refusal(DecodePng(cut));
    EXPECT_NE(error.find("PNG"), std::string::npos) << error;
    EXPECT_TRUE(engine::LoadPng(cut).Empty());
  }
}

TEST(PngDecoder, NonPngBytesGiveAnEmptyTextureAndAReason) {
  // No bytes, plain text, a right first byte repeated, and a full signature with nothing after it.
  const std::vector<std::vector<std::uint8_t>> inputs = {{},
                                                         {'h', 'e', 'l', 'l', 'o'},
                                                         std::vector<std::uint8_t>(1000, 0x89),
                                                         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}};
  for (const auto& bytes : inputs) {
    std::string error;
    error = Refusal(DecodePng(bytes));
    EXPECT_FALSE(error.empty());
    const Texture t = engine::LoadPng(bytes);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_TRUE(t.pixels.empty());
  }
}

TEST(PngDecoder, ChecksumErrorsAreRefused) {
  auto badHeader = ValidPng();
  // 8 bytes of signature, 4 of length, 4 of type and 13 of header data come before it, which puts
  // the checksum at 29.
  badHeader[29] ^= 0xFF;  // IHDR's CRC: libspng reads the header fine and fails only at decode
  std::string error;
  error = Refusal(DecodePng(badHeader));
  EXPECT_TRUE(engine::LoadPng(badHeader).Empty());

  auto badData = ValidPng();
  // IEND takes the last 12 bytes and the checksum of IDAT the 4 before them, so 20 from the end is
  // still compressed data.
  badData[badData.size() - 20] ^= 0xFF;  // inside the IDAT chunk
  error = Refusal(DecodePng(badData));
}

TEST(PngDecoder, HugeClaimedSizesAreRefusedBeforeAllocating) {
  // 8192 x 8192 comes to 67,108,864 pixels, while 1 x 9000 has few pixels but one side that is too
  // long.
  struct Claim {
    std::uint32_t width, height;
  };
  // Over the side limit; inside the side limit but over the pixel limit; PNG's own maximum.
  for (Claim c : {Claim{100000, 100000}, Claim{8192, 8192}, Claim{0x7FFFFFFF, 0x7FFFFFFF}, Claim{1, 9000}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    std::string error;
    error = Refusal(DecodePng(pngfixtures::HeaderClaiming(c.width, c.height)));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PngDecoder, LimitsCanBeTightenedPerCall) {
  const auto bytes = ValidPng();  // 5 x 3
  // The limits are inclusive: a width of 5 fails at 4 and passes at 5, and 15 pixels fail at 14
  // and pass at 15.
  EXPECT_FALSE(DecodePng(bytes, {.maxSide = 4}));
  EXPECT_FALSE(DecodePng(bytes, {.maxPixels = 14}));
  EXPECT_TRUE(DecodePng(bytes, {.maxSide = 5, .maxPixels = 15}));
}

}  // namespace
