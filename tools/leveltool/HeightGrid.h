#pragma once
#include <cstdint>
#include <vector>

namespace leveltool {

// A terrain's heights in metres on the heightmap's grid: sample (col, row) sits at
// x = col * sizeX / (width - 1), z = row * sizeZ / (height - 1), as the game reads it.
class HeightGrid {
 public:
  HeightGrid(int width, int height, float sizeX, float sizeZ, float heightScale);

  int Width() const { return width_; }
  int Height() const { return height_; }
  float SizeX() const { return sizeX_; }
  float SizeZ() const { return sizeZ_; }
  float HeightScale() const { return heightScale_; }
  float SampleX(int col) const { return static_cast<float>(col) * sizeX_ / static_cast<float>(width_ - 1); }
  float SampleZ(int row) const { return static_cast<float>(row) * sizeZ_ / static_cast<float>(height_ - 1); }

  float& At(int col, int row) { return metres_[static_cast<std::size_t>(row) * width_ + col]; }
  float At(int col, int row) const { return metres_[static_cast<std::size_t>(row) * width_ + col]; }
  // Bilinear height at a point of the map (clamped to its edges).
  float HeightAt(float x, float z) const;

  // The 16-bit samples the heightmap PNG holds, heights clamped to 0..heightScale.
  std::vector<std::uint16_t> Quantized() const;
  // Rounds every height to what the PNG can hold, so checks see what the game will.
  void RoundToSamples();

 private:
  int width_, height_;
  float sizeX_, sizeZ_, heightScale_;
  std::vector<float> metres_;
};

}  // namespace leveltool
