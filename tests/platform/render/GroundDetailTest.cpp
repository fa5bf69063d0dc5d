/*
 * Tests the generated ground detail: a square RGBA tile with a grain in each of its first two
 * channels, and the slow variation of shade and patches over the ground. The tile is judged by
 * statistics, namely its mean, its extremes and the average step between neighbouring pixels, so
 * no reference image is needed. The swathes are sampled on a grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/GroundDetail.h"

namespace engine {
namespace {

constexpr int kSize = 128;

// Coordinates wrap, so x = -1 reads column 127; adding kSize first keeps the remainder from being
// negative. The result is an int, so differences can go below zero.
int Channel(const std::vector<std::uint8_t>& p, int x, int y, int c) {
  return p[(std::size_t(((y + kSize) % kSize) * kSize + (x + kSize) % kSize)) * 4 + std::size_t(c)];
}

// The mean step between neighbours across a column boundary (x - 1 to x), over all rows.
double StepAcross(const std::vector<std::uint8_t>& p, int x, int c) {
  double sum = 0;
  for (int y = 0; y < kSize; ++y) sum += std::abs(Channel(p, x, y, c) - Channel(p, x - 1, y, c));
  return sum / kSize;
}

TEST(GroundDetail, EachGrainSpreadsRoundMidGreyAndTilesWithoutASeam) {
  const std::vector<std::uint8_t> pixels = MakeGroundDetailPixels(kSize);
  ASSERT_EQ(pixels.size(), std::size_t(kSize * kSize * 4));
  // A second call must give the same bytes: the grain may not depend on changing state.
  EXPECT_EQ(pixels, MakeGroundDetailPixels(kSize));
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE("channel " + std::to_string(c));
    int lo = 255, hi = 0;
    double sum = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const int v = Channel(pixels, x, y, c);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
      }
    EXPECT_NEAR(sum / (kSize * kSize), 128, 24);
    EXPECT_LT(lo, 70);
    EXPECT_GT(hi, 186);
    // Across the wrap (last column to the first, last row to the first) the grain steps no
    // more than it does between any two neighbouring columns inside the tile.
    double inside = 0;
    for (int x = 1; x < kSize; ++x) inside = std::max(inside, StepAcross(pixels, x, c));
    // At x = 0 the column before is the wrapped last one, so this measures the seam.
    EXPECT_LE(StepAcross(pixels, 0, c), inside);
    double rowWrap = 0;
    for (int x = 0; x < kSize; ++x) rowWrap += std::abs(Channel(pixels, x, 0, c) - Channel(pixels, x, -1, c));
    // Here a step between rows is held against the largest step between columns, hence the extra
    // half.
    EXPECT_LE(rowWrap / kSize, inside * 1.5);
  }
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      ASSERT_EQ(Channel(pixels, x, y, 2), 255);
      ASSERT_EQ(Channel(pixels, x, y, 3), 255);
    }
}

TEST(GroundDetail, FinerChannelsChangeFasterThanCoarserOnes) {
  const std::vector<std::uint8_t> pixels = MakeGroundDetailPixels(kSize);
  double step[2] = {};
  for (int c = 0; c < 2; ++c)
    for (int x = 0; x < kSize; ++x) step[c] += StepAcross(pixels, x, c);
  // Channel 0 holds the finer grain, so its summed steps must be at least half as large again.
  EXPECT_GT(step[0], step[1] * 1.5);
}

TEST(GroundDetail, SwathesVarySmoothlyAndPatchesCoverSomeButNotMostOfTheGround) {
  int inPatch = 0, samples = 0;
  // Both start beyond the limits checked below, so the samples replace them.
  float darkest = 2, lightest = 0;
  for (float z = 0; z < 600; z += 3)
    for (float x = 0; x < 600; x += 3) {
      const GroundSwathe here = GroundSwatheAt(x, z), beside = GroundSwatheAt(x + 1, z);
      ASSERT_LT(std::abs(here.shade - beside.shade), 0.03f) << x << ", " << z;
      ASSERT_LT(std::abs(here.patch - beside.patch), 0.35f) << x << ", " << z;
      ASSERT_GE(here.patch, 0);
      ASSERT_LE(here.patch, 1);
      darkest = std::min(darkest, here.shade);
      lightest = std::max(lightest, here.shade);
      inPatch += here.patch > 0.5f;
      ++samples;
    }
  // The outer limits, 0.75 and 1.25, keep the shade moderate; the inner ones, 0.93 and 1.07, fail
  // a shade that hardly varies.
  EXPECT_GT(darkest, 0.75f);
  EXPECT_LT(lightest, 1.25f);
  EXPECT_LT(darkest, 0.93f);
  EXPECT_GT(lightest, 1.07f);
  // The grid has 200 * 200 = 40000 samples, so between 2000 and 20000 of them must lie in a patch.
  EXPECT_GT(inPatch, samples / 20);
  EXPECT_LT(inPatch, samples / 2);
}

}  // namespace
}  // namespace engine
