/*
 * Checks that a Heightmap turns greyscale samples into heights in metres, whether they come from
 * PNG bytes, a file or a plain vector. Small grids with known heights test sample access,
 * interpolation between samples and surface normals. Bad input must be refused with an error that
 * names the cause, and a saved map must load back sample for sample. The PNGs come from a separate
 * fixture encoder, except in the save and load test, which uses the engine's own writer.
 */
#include "platform/image/Heightmap.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/image/PngFixtures.h"
#include "tests/support/Refusal.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Heightmap;
using engine::HeightmapExtent;
using pngfixtures::RawImage;

// A 16-bit greyscale PNG made by the independent fixture encoder, samples big-endian
// as the format stores them.
std::vector<std::uint8_t> Grey16Png(std::uint32_t width, std::uint32_t height,
                                    const std::vector<std::uint16_t>& v) {
  // 0 is PNG's colour type for greyscale, and 16 is the bit depth.
  RawImage image{width, height, 0, 16, {}, {}, {}};
  for (std::uint16_t s : v)
    image.samples.insert(image.samples.end(), {std::uint8_t(s >> 8), std::uint8_t(s)});
  return pngfixtures::Encode(image);
}

// 3 x 2 samples over 20 m x 10 m, 100 m for the full value.
//   row 0:     0  32768  65535
//   row 1: 65535      0      0
const std::vector<std::uint16_t> kSamples = {0, 32768, 65535, 65535, 0, 0};
// The outer samples lie on the edges of the area, so three columns over 20 m stand 10 m apart, as
// do two rows over 10 m.
constexpr HeightmapExtent kExtent{20, 10, 100};

TEST(Heightmap, DecodesSixteenBitGreyRowZeroFirstInMetres) {
  const auto map = Heightmap::Decode(Grey16Png(3, 2, kSamples), kExtent);
  ASSERT_TRUE(map) << map.error();
  EXPECT_EQ(map->width(), 3);
  EXPECT_EQ(map->height(), 2);
  // The column comes first, then the row.
  EXPECT_EQ(map->SampleAt(1, 0), 32768);
  EXPECT_EQ(map->SampleAt(0, 1), 65535);
  EXPECT_FLOAT_EQ(map->HeightAtSample(2, 0), 100.0f);
  // 32768 / 65535 of 100 m, a little over half because the full value is odd.
  EXPECT_NEAR(map->HeightAtSample(1, 0), 50.0008f, 1e-3f);
  EXPECT_FLOAT_EQ(map->minHeight(), 0.0f);
  EXPECT_FLOAT_EQ(map->maxHeight(), 100.0f);
  ASSERT_EQ(map->heights().size(), 6u);
  EXPECT_FLOAT_EQ(map->heights()[3], 100.0f);  // (0, 1): row by row
}

TEST(Heightmap, BilinearHeightBetweenSamplesAndEdgesClamped) {
  const auto map = Heightmap::FromSamples(3, 2, kSamples, kExtent);
  ASSERT_TRUE(map);
  // At the middle of the first cell, row 0 gives (0 + 50.0008) / 2 = 25.0004 and row 1 gives (100
  // + 0) / 2 = 50, and their mean is 37.5002. Positions outside are clamped on each axis, so (99,
  // 99) reads as (20, 10).
  struct Case {
    float x, z, metres;
  } cases[] = {
      {0, 0, 0},                    // corner sample
      {20, 0, 100},                 // sample (2, 0) at x = 2 * 20 / 2
      {0, 10, 100},                 // sample (0, 1) at z = 10
      {5, 0, 25.0004f},             // halfway between 0 and 50 along x
      {0, 5, 50},                   // halfway down the first column
      {5, 5, (25.0004f + 50) / 2},  // middle of the first cell
      {-30, -4, 0},                 // outside: the nearest corner
      {99, 99, 0},                  // outside: the far corner (2, 1)
  };
  for (const Case& c : cases) EXPECT_NEAR(map->HeightAt(c.x, c.z), c.metres, 1e-3f) << c.x << ", " << c.z;
}

TEST(Heightmap, NormalsLeanAwayFromTheSlope) {
  // Rises 10 m for every 10 m along x, flat along z: a 45 degree slope facing -x.
  std::vector<std::uint16_t> ramp;
  // The columns hold 0, 21845, 43690 and 65535, which are 0, 10, 20 and 30 m at a scale of 30,
  // with samples 10 m apart.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) ramp.push_back(std::uint16_t(col * 65535 / 3));
  const auto map = Heightmap::FromSamples(4, 4, ramp, {30, 30, 30});
  ASSERT_TRUE(map);
  // A slope of 1 along x has the normal (-1, 1, 0), which has length 1 once each part is scaled to
  // the square root of one half.
  const float s = std::sqrt(0.5f);
  // A point between samples, an inner sample and a corner. The corner has neighbours on one side
  // only, yet must give the same slope, not half of it.
  for (const engine::Vector3 n :
       {map->NormalAt(15, 15), map->NormalAtSample(1, 2), map->NormalAtSample(0, 0)}) {
    EXPECT_NEAR(n.x, -s, 1e-4f);
    EXPECT_NEAR(n.y, s, 1e-4f);
    EXPECT_NEAR(n.z, 0, 1e-4f);
  }
  const auto flat = Heightmap::FromSamples(2, 2, {7, 7, 7, 7}, {4, 4, 4});
  EXPECT_TRUE(engine::ApproximatelyEqual(flat->NormalAt(1, 3), {0, 1, 0}));
}

TEST(Heightmap, EightBitGreyUsesTheFullScale) {
  // Eight-bit values are widened by 257, so that 255 becomes exactly 65535. 51 becomes 13107, a
  // fifth of the full value.
  RawImage image{2, 2, 0, 8, {0, 255, 128, 51}, {}, {}};
  const auto map = Heightmap::Decode(pngfixtures::Encode(image), {1, 1, 10});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->SampleAt(1, 0), 65535);
  EXPECT_EQ(map->SampleAt(0, 1), 128 * 257);
  EXPECT_FLOAT_EQ(map->HeightAtSample(1, 1), 2.0f);  // 51 / 255 of 10 m
}

TEST(Heightmap, RefusesBadInputWithAReason) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    HeightmapExtent extent;
    const char* reason;
  };
  // Takes two bytes off the end of the file, past the image data, so a file that lacks only its
  // last bytes is refused too.
  auto cut = Grey16Png(3, 2, kSamples);
  cut.resize(cut.size() - 2);
  // Each reason is a fragment looked for in the error, so the wording around it may change. The
  // single column is refused because interpolation needs at least two samples in each direction.
  const Case cases[] = {
      {"colour", pngfixtures::Encode({1, 1, 2, 8, {1, 2, 3}, {}, {}}), kExtent, "greyscale"},
      {"grey with alpha", pngfixtures::Encode({1, 1, 4, 8, {1, 2}, {}, {}}), kExtent, "greyscale"},
      {"four-bit grey", pngfixtures::Encode({2, 1, 0, 4, {0x1F}, {}, {}}), kExtent, "8- or 16-bit"},
      {"one column", Grey16Png(1, 3, {1, 2, 3}), kExtent, "2 x 2"},
      {"cut short", cut, kExtent, "not a decodable PNG"},
      {"not a PNG", {'h', 'i'}, kExtent, "not a decodable PNG"},
      {"no bytes", {}, kExtent, "not a decodable PNG"},
      {"zero size", Grey16Png(3, 2, kSamples), {0, 10, 1}, "sizeX"},
      {"negative scale", Grey16Png(3, 2, kSamples), {1, 10, -1}, "heightScale"},
      {"huge header", pngfixtures::HeaderClaiming(60000, 60000), kExtent, "PNG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = Refusal(Heightmap::Decode(c.bytes, c.extent));
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  // Two samples for a 3 x 3 grid: the message has to state how many were needed.
  error = Refusal(Heightmap::FromSamples(3, 3, {1, 2}, kExtent));
  EXPECT_NE(error.find("9 samples"), std::string::npos) << error;
}

TEST(Heightmap, SavedFileLoadsBackAndMissingFileIsNamed) {
  const TempFolder dir("heightmap");
  std::vector<std::uint16_t> samples(17 * 9);
  // The largest value is 152 * 397 = 60344, which still fits 16 bits, so no two samples are equal
  // and a swapped row or column shows.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::uint16_t(i * 397);
  std::string error;
  ASSERT_EQ(engine::SaveHeightmapPng(dir / "hills.png", 17, 9, samples).error(), "");
  const auto map = Heightmap::Load(dir / "hills.png", {64, 32, 20});
  ASSERT_TRUE(map) << map.error();
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 17; ++col)
      ASSERT_EQ(map->SampleAt(col, row), samples[std::size_t(row) * 17 + col]);
  // 17 columns leave 16 gaps over 64 m, and 9 rows leave 8 gaps over 32 m.
  EXPECT_FLOAT_EQ(map->cellSizeX(), 4.0f);
  EXPECT_FLOAT_EQ(map->cellSizeZ(), 4.0f);

  error = Refusal(Heightmap::Load(dir / "none.png", {64, 32, 20}));
  EXPECT_NE(error.find("none.png"), std::string::npos) << error;
  error = Refusal(engine::SaveHeightmapPng(dir / "bad.png", 2, 2, samples));
}

}  // namespace
