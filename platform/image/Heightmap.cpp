/*
 * Turns greyscale PNGs or raw 16-bit samples into a terrain height grid, answers height and normal
 * queries on it, and writes samples back out as PNG. Loading narrows step by step: file bytes are
 * decoded to 16-bit samples, and these go through one validating factory that also derives the
 * heights in metres and their range. Queries read those derived heights through one clamping index
 * function, so positions off the terrain take the nearest edge value. Failures come back as a
 * Result or Status with a message, and each loading layer passes the message of the one below
 * upwards.
 */
#include "platform/image/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/image/PngDecoder.h"
#include "platform/image/PngEncoder.h"
#include "platform/image/SpngHandles.h"

namespace engine {
namespace {

bool PositiveFinite(float v) { return std::isfinite(v) && v > 0; }

// Reads every greyscale sample as 16 bits.
Result<std::vector<std::uint16_t>> DecodeGrey16(std::span<const std::uint8_t> bytes, int& width, int& height) {
  spng::Context ctx(spng_ctx_new(0));
  if (!ctx) return Fail("the PNG decoder could not start");
  const PngLimits limits;
  // The side and chunk limits are set before the buffer is attached, so they already hold when the
  // header is parsed.
  spng_set_image_limits(ctx.get(), limits.maxSide, limits.maxSide);
  spng_set_chunk_limits(ctx.get(), std::size_t{4} << 20, std::size_t{8} << 20);
  // An empty span may carry a null pointer, so it is refused before libspng sees it.
  if (bytes.empty()) return Fail("not a decodable PNG (no bytes)");
  spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  spng_ihdr ihdr{};
  int rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0)
    return Fail(std::string("not a decodable PNG (header: ") + spng_strerror(rc) + ")");
  if (ihdr.color_type != SPNG_COLOR_TYPE_GRAYSCALE)
    return Fail("a heightmap must be a greyscale PNG without alpha (colour type " +
                         std::to_string(ihdr.color_type) + ")");
  if (ihdr.bit_depth != 8 && ihdr.bit_depth != 16)
    return Fail("a heightmap must have 8- or 16-bit samples, not " + std::to_string(ihdr.bit_depth));
  // Checked before the pixel buffers are allocated, since the header alone decides their size.
  // Widening to size_t first keeps the product from wrapping at 32 bits.
  if (std::size_t{ihdr.width} * ihdr.height > limits.maxPixels)
    return Fail("heightmap of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                         " samples is over the limit");
  // 16-bit grey comes out as GA16 in host byte order; shallower grey as G8, widened here
  // so that white is 65535 either way.
  const bool deep = ihdr.bit_depth == 16;
  const int format = deep ? SPNG_FMT_GA16 : SPNG_FMT_G8;
  std::size_t size = 0;
  rc = spng_decoded_image_size(ctx.get(), format, &size);
  if (rc != 0)
    return Fail(std::string("not a decodable PNG (size: ") + spng_strerror(rc) + ")");
  std::vector<std::uint8_t> decoded(size);
  rc = spng_decode_image(ctx.get(), decoded.data(), size, format, 0);
  if (rc != 0)
    return Fail(std::string("not a decodable PNG (image data: ") + spng_strerror(rc) + ")");
  std::vector<std::uint16_t> grey(std::size_t{ihdr.width} * ihdr.height);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    // A GA16 pixel is four bytes, grey then alpha, so sample i starts at byte i * 4 and the alpha
    // is skipped. For 8-bit input, multiplying by 257 repeats the byte: 255 becomes 65535 and 128
    // becomes 32896.
    if (deep)
      std::memcpy(&grey[i], decoded.data() + i * 4, sizeof(std::uint16_t));
    else
      grey[i] = std::uint16_t(decoded[i] * 257);
  }
  // libspng stops after the image data; the chunks after it up to a whole IEND tell a
  // complete file from one cut short. The header is re-read: its checksum is only
  // checked once the image has been decoded.
  rc = spng_decode_chunks(ctx.get());
  if (rc != 0 || !PngHasCompleteEnd(bytes))
    return Fail("not a decodable PNG (the file is cut short)");
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0)
    return Fail(std::string("not a decodable PNG (header: ") + spng_strerror(rc) + ")");
  // The size is handed out only after the last check, so a failed decode leaves the caller's width
  // and height untouched.
  width = static_cast<int>(ihdr.width);
  height = static_cast<int>(ihdr.height);
  return grey;
}

}  // namespace

// Both sides need two samples because interpolation and slopes work on pairs of neighbours. The
// checks all run before the samples are moved into the map.
Result<Heightmap> Heightmap::FromSamples(int width, int height, std::vector<std::uint16_t> samples,
                                         HeightmapExtent extent) {
  if (width < 2 || height < 2)
    return Fail("a heightmap needs at least 2 x 2 samples, got " +
                                              std::to_string(width) + " x " + std::to_string(height));
  if (samples.size() != std::size_t(width) * std::size_t(height))
    return Fail("a " + std::to_string(width) + " x " + std::to_string(height) + " heightmap needs " +
            std::to_string(std::size_t(width) * height) + " samples, got " + std::to_string(samples.size()));
  if (!PositiveFinite(extent.sizeX) || !PositiveFinite(extent.sizeZ))
    return Fail("terrain sizeX and sizeZ must be positive metres");
  // The isfinite test is needed for NaN, which would pass the comparison with zero. A scale of
  // zero is allowed and gives flat terrain.
  if (!std::isfinite(extent.heightScale) || extent.heightScale < 0)
    return Fail("terrain heightScale must be zero or more metres");

  Heightmap map;
  map.width_ = width;
  map.height_ = height;
  map.extent_ = extent;
  map.samples_ = std::move(samples);
  map.heights_.resize(map.samples_.size());
  // Sample 65535 maps to heightScale and 0 to 0; with a scale of 100, sample 13107 becomes 20
  // metres.
  const float toMetres = extent.heightScale / 65535.0f;
  std::transform(map.samples_.begin(), map.samples_.end(), map.heights_.begin(),
                 [toMetres](std::uint16_t v) { return float(v) * toMetres; });
  // The iterators can be dereferenced because the size checks guarantee at least four samples.
  const auto [lo, hi] = std::minmax_element(map.heights_.begin(), map.heights_.end());
  map.minHeight_ = *lo;
  map.maxHeight_ = *hi;
  return map;
}

Result<Heightmap> Heightmap::Decode(std::span<const std::uint8_t> bytes, HeightmapExtent extent) {
  int width = 0, height = 0;
  Result<std::vector<std::uint16_t>> samples = DecodeGrey16(bytes, width, height);
  if (!samples) return Fail(samples.error());
  return FromSamples(width, height, std::move(*samples), extent);
}

Result<Heightmap> Heightmap::Load(const std::filesystem::path& path, HeightmapExtent extent) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot open heightmap " + path.string());
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  Result<Heightmap> map = Decode(bytes, extent);
  if (!map) return Fail("heightmap " + path.string() + ": " + map.error());
  return map;
}

// Row-major index with both coordinates clamped to the grid. With width 4, column 5 of row 1 is
// read as column 3, giving index 7.
std::size_t Heightmap::Index(int col, int row) const {
  col = std::clamp(col, 0, width_ - 1);
  row = std::clamp(row, 0, height_ - 1);
  return std::size_t(row) * std::size_t(width_) + std::size_t(col);
}

float Heightmap::HeightAtSample(int col, int row) const { return heights_[Index(col, row)]; }

// Bilinear interpolation: blends along x on the two rows around the point, then between those
// results along z.
float Heightmap::HeightAt(float x, float z) const {
  const float fx = std::clamp(x / cellSizeX(), 0.0f, float(width_ - 1));
  const float fz = std::clamp(z / cellSizeZ(), 0.0f, float(height_ - 1));
  // The cell stops at width_ - 2 so that c + 1 is still a sample. On the far edge of a 5-wide grid
  // fx is 4, so c is 3 and tx is 1, which yields the last sample.
  const int c = std::min(int(fx), width_ - 2);
  const int r = std::min(int(fz), height_ - 2);
  const float tx = fx - float(c), tz = fz - float(r);
  const float h00 = HeightAtSample(c, r), h10 = HeightAtSample(c + 1, r);
  const float h01 = HeightAtSample(c, r + 1), h11 = HeightAtSample(c + 1, r + 1);
  const float top = h00 + (h10 - h00) * tx;
  const float bottom = h01 + (h11 - h01) * tx;
  return top + (bottom - top) * tz;
}

namespace {
Vector3 NormalFromSlopes(float dhdx, float dhdz) {
  const Vector3 n{-dhdx, 1.0f, -dhdz};
  return n * (1.0f / n.Magnitude());
}
}  // namespace

// Takes the slopes from interpolated heights one cell to either side of the point.
Vector3 Heightmap::NormalAt(float x, float z) const {
  const float dx = cellSizeX(), dz = cellSizeZ();
  const float dhdx = (HeightAt(x + dx, z) - HeightAt(x - dx, z)) / (2 * dx);
  const float dhdz = (HeightAt(x, z + dz) - HeightAt(x, z - dz)) / (2 * dz);
  return NormalFromSlopes(dhdx, dhdz);
}

Vector3 Heightmap::NormalAtSample(int col, int row) const {
  // For a sample in the grid the neighbours are two columns apart inside and one at an edge.
  // Dividing by the actual distance keeps edge slopes in scale.
  const int c0 = std::max(col - 1, 0), c1 = std::min(col + 1, width_ - 1);
  const int r0 = std::max(row - 1, 0), r1 = std::min(row + 1, height_ - 1);
  const float dhdx = (HeightAtSample(c1, row) - HeightAtSample(c0, row)) / (float(c1 - c0) * cellSizeX());
  const float dhdz = (HeightAtSample(col, r1) - HeightAtSample(col, r0)) / (float(r1 - r0) * cellSizeZ());
  return NormalFromSlopes(dhdx, dhdz);
}

Result<std::vector<std::uint8_t>> EncodeHeightmapPng(int width, int height, std::span<const std::uint16_t> samples) {
  if (width <= 0 || height <= 0) return Fail("cannot encode an empty heightmap");
  if (samples.size() != std::size_t(width) * std::size_t(height))
    return Fail("heightmap sample count does not match its size");
  // PNG stores 16-bit samples big-endian.
  std::vector<std::uint8_t> raw(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // High byte first: 0x1234 is stored as 0x12, 0x34. SPNG_FMT_RAW expects samples already in PNG
    // byte order.
    raw[i * 2] = std::uint8_t(samples[i] >> 8);
    raw[i * 2 + 1] = std::uint8_t(samples[i] & 0xFF);
  }
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 16;
  ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  return spng::EncodeImage(ihdr, raw, SPNG_FMT_RAW);
}

Status SaveHeightmapPng(const std::filesystem::path& path, int width, int height,
                        std::span<const std::uint16_t> samples) {
  // Encoding finishes in memory first, so a failure here returns before the target file is
  // touched.
  Result<std::vector<std::uint8_t>> bytes = EncodeHeightmapPng(width, height, samples);
  if (!bytes) return Fail(bytes.error());
  return WriteFileWhole(path, *bytes);
}

}  // namespace engine
