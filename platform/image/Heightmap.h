#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace engine {

// The terrain's size in the world: the map spans sizeX by sizeZ metres, and a sample's
// full 16-bit value (65535) stands heightScale metres above the map's zero.
struct HeightmapExtent {
  float sizeX = 256;
  float sizeZ = 256;
  float heightScale = 50;
};

// A height field read from a 16-bit greyscale PNG, in the terrain object's local space.
// Sample (col, row) sits at x = col * sizeX / (width - 1), z = row * sizeZ / (height - 1),
// with height y = value / 65535 * heightScale; the map's corner (0, 0) is the origin.
// Row 0 is the PNG's top row. Queries between samples interpolate bilinearly; queries
// outside the map take the nearest edge.
class Heightmap {
 public:
  // `samples` are width * height values, row by row. Fails, with the reason, for fewer than 2 samples a side, a sample count that does not match, or a
  // size or height scale that is not a positive (for the scale: non-negative) finite number.
  static Result<Heightmap> FromSamples(int width, int height, std::vector<std::uint16_t> samples,
                                       HeightmapExtent extent);
  // Decodes PNG bytes. 16-bit greyscale is the format; 8-bit grey is read too (a value v
  // counts as v * 257, so white is the full scale either way). Colour, alpha, other bit
  // depths and files that are cut short or fail a checksum are refused with the reason.
  static Result<Heightmap> Decode(std::span<const std::uint8_t> bytes, HeightmapExtent extent);
  static Result<Heightmap> Load(const std::filesystem::path& path, HeightmapExtent extent);

  int width() const { return width_; }    // samples along x
  int height() const { return height_; }  // samples along z
  const HeightmapExtent& extent() const { return extent_; }
  float cellSizeX() const { return extent_.sizeX / float(width_ - 1); }
  float cellSizeZ() const { return extent_.sizeZ / float(height_ - 1); }

  std::uint16_t SampleAt(int col, int row) const { return samples_[Index(col, row)]; }
  // Height in metres of one sample (col and row clamped to the map).
  float HeightAtSample(int col, int row) const;
  // Heights in metres, row by row (width * height floats): the layout a heightfield
  // collider reads directly. Stays valid while the Heightmap lives.
  const std::vector<float>& heights() const { return heights_; }
  float minHeight() const { return minHeight_; }
  float maxHeight() const { return maxHeight_; }

  // Bilinear height at local (x, z), in metres.
  float HeightAt(float x, float z) const;
  // Unit surface normal of the bilinear surface at local (x, z), from the height's slope
  // over one cell on each side.
  Vector3 NormalAt(float x, float z) const;
  // Unit normal at a sample from central differences of its neighbours.
  Vector3 NormalAtSample(int col, int row) const;

 private:
  Heightmap() = default;
  std::size_t Index(int col, int row) const;

  int width_ = 0, height_ = 0;
  HeightmapExtent extent_;
  std::vector<std::uint16_t> samples_;
  std::vector<float> heights_;
  float minHeight_ = 0, maxHeight_ = 0;
};

// Encodes 16-bit greyscale samples (width * height, row by row) as a PNG, the format
// Heightmap reads. Fails, with the reason, for an empty size or a sample count that does
// not match.
Result<std::vector<std::uint8_t>> EncodeHeightmapPng(int width, int height, std::span<const std::uint16_t> samples);
// Writes the PNG whole or not at all (a temporary file renamed over `path`).
Status SaveHeightmapPng(const std::filesystem::path& path, int width, int height,
                        std::span<const std::uint16_t> samples);

}  // namespace engine
