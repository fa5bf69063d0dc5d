/*
 * Holds terrain heights in metres, row by row, interpolates between them and converts them to
 * 16-bit samples and back.
 */
#include "tools/leveltool/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace leveltool {

HeightGrid::HeightGrid(int width, int height, float sizeX, float sizeZ, float heightScale)
    : width_(width),
      height_(height),
      sizeX_(sizeX),
      sizeZ_(sizeZ),
      heightScale_(heightScale),
      metres_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0.0f) {}

float HeightGrid::HeightAt(float x, float z) const {
  const float fx =
      std::clamp(x / sizeX_ * static_cast<float>(width_ - 1), 0.0f, static_cast<float>(width_ - 1));
  const float fz =
      std::clamp(z / sizeZ_ * static_cast<float>(height_ - 1), 0.0f, static_cast<float>(height_ - 1));
  // Capping at the last cell but one keeps c0 + 1 and r0 + 1 inside the grid. On the far edge of a
  // 5-wide grid fx is 4, c0 is 3 and tx is 1, which picks the last sample. The grid needs at least
  // two samples each way.
  const int c0 = std::min(static_cast<int>(fx), width_ - 2), r0 = std::min(static_cast<int>(fz), height_ - 2);
  const float tx = fx - static_cast<float>(c0), tz = fz - static_cast<float>(r0);
  const float a = At(c0, r0), b = At(c0 + 1, r0), c = At(c0, r0 + 1), d = At(c0 + 1, r0 + 1);
  return (a + (b - a) * tx) * (1 - tz) + (c + (d - c) * tx) * tz;
}

std::vector<std::uint16_t> HeightGrid::Quantized() const {
  std::vector<std::uint16_t> out(metres_.size());
  for (std::size_t i = 0; i < metres_.size(); ++i) {
    // With a scale of 40, 10 m is 0.25 of the range, or 16383.75, and is stored as 16384.
    const float v = std::clamp(metres_[i] / heightScale_, 0.0f, 1.0f) * 65535.0f;
    out[i] = static_cast<std::uint16_t>(std::lround(v));
  }
  return out;
}

void HeightGrid::RoundToSamples() {
  const std::vector<std::uint16_t> q = Quantized();
  // Reverses the scaling, so 16384 comes back as about 10.0002 m; heights outside the range come
  // back clamped.
  for (std::size_t i = 0; i < q.size(); ++i) metres_[i] = static_cast<float>(q[i]) / 65535.0f * heightScale_;
}

}  // namespace leveltool
