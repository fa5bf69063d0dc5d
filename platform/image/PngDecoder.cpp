#include "platform/image/PngDecoder.h"

#include <cstring>
#include <memory>

#include "platform/image/SpngHandles.h"

namespace engine {
namespace {

// Chunks other than the image data are small in a real image; these caps stop a hostile
// file from making libspng buffer megabytes of text or metadata.
constexpr std::size_t kMaxChunkBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxChunkCacheBytes = std::size_t{8} << 20;

std::string SpngReason(const char* step, int code) {
  return std::string("not a decodable PNG (") + step + ": " + spng_strerror(code) + ")";
}

std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

Result<Texture> DecodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits) {
  if (bytes.empty()) return Fail("not a decodable PNG (no bytes)");
  spng::Context ctx(spng_ctx_new(0));
  if (!ctx) return Fail("the PNG decoder could not start");
  spng_set_image_limits(ctx.get(), limits.maxSide, limits.maxSide);
  spng_set_chunk_limits(ctx.get(), kMaxChunkBytes, kMaxChunkCacheBytes);
  int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
  if (rc != 0) return Fail(SpngReason("buffer", rc));

  // The header is only trusted for the size check here: libspng reports a bad IHDR
  // checksum at decode time, so width and height are taken after a successful decode.
  spng_ihdr ihdr{};
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0) return Fail(SpngReason("header", rc));
  const std::size_t pixels = std::size_t{ihdr.width} * ihdr.height;
  if (pixels > limits.maxPixels)
    return Fail("PNG of " + std::to_string(ihdr.width) + " x " + std::to_string(ihdr.height) +
                " pixels is over the limit of " + std::to_string(limits.maxPixels) + " pixels");

  std::size_t size = 0;
  rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
  if (rc != 0) return Fail(SpngReason("size", rc));
  Texture texture;
  texture.pixels.resize(size);
  rc = spng_decode_image(ctx.get(), texture.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (rc != 0) return Fail(SpngReason("image data", rc));
  // libspng stops after the image data; reading the chunks after it up to IEND is what
  // tells a complete file from one that was cut short.
  rc = spng_decode_chunks(ctx.get());
  if (rc != 0) return Fail(SpngReason("end of file", rc));
  if (!PngHasCompleteEnd(bytes)) return Fail("not a decodable PNG (the IEND chunk is cut short)");
  rc = spng_get_ihdr(ctx.get(), &ihdr);
  if (rc != 0) return Fail(SpngReason("header", rc));
  texture.width = static_cast<int>(ihdr.width);
  texture.height = static_cast<int>(ihdr.height);
  return texture;
}

bool PngHasCompleteEnd(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kSignature = 8, kChunkOverhead = 12;
  constexpr std::uint32_t kIendCrc = 0xAE426082u;
  std::size_t at = kSignature;
  while (bytes.size() - at >= kChunkOverhead) {
    const std::uint32_t length = ReadU32(bytes.data() + at);
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0)
      return length == 0 && ReadU32(bytes.data() + at + 8) == kIendCrc;
    if (length > bytes.size() - at - kChunkOverhead) return false;
    at += kChunkOverhead + length;
  }
  return false;
}

Texture LoadPng(std::span<const std::uint8_t> bytes) {
  if (auto texture = DecodePng(bytes)) return std::move(*texture);
  return Texture{};
}

}  // namespace engine
