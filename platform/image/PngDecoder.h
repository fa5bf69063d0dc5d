#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/core/Result.h"
#include "platform/ui/Texture.h"

namespace engine {

// A PNG header can claim any size, and the pixels are allocated from it before a
// single byte of image data has been checked, so decoding refuses large claims.
struct PngLimits {
  std::uint32_t maxSide = 8192;                      // pixels, on each side
  std::size_t maxPixels = std::size_t{4096} * 4096;  // width * height (64 MiB of RGBA8)
};

// Decodes a complete PNG file held in memory into an RGBA8 texture of the image's size.
// Every colour type and bit depth is converted: grey becomes r = g = b, a palette is
// looked up, 16-bit samples are scaled to 8 bits, a tRNS chunk becomes alpha, and images
// without alpha are opaque. No gamma correction is applied.
// Fails, with the reason, for bytes that are not a PNG, a PNG that fails a checksum, is
// cut short (the IEND chunk included) or exceeds `limits`.
Result<Texture> DecodePng(std::span<const std::uint8_t> bytes, const PngLimits& limits = {});

// libspng stops reading at the IEND chunk's type and never reads its checksum, so a file
// cut inside those last four bytes would pass it. Walks the chunk list to the IEND chunk
// and checks that it is there whole: zero length, type, and its fixed checksum.
bool PngHasCompleteEnd(std::span<const std::uint8_t> bytes);

// The image-loading call the game uses for downloaded images: the decoded texture, or,
// for bytes that do not decode, an empty texture (0 x 0, no pixels). Never fails.
Texture LoadPng(std::span<const std::uint8_t> bytes);

}  // namespace engine
