#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Result.h"
#include "platform/ui/Texture.h"

namespace engine {

struct PngEncodeOptions {
  // zlib's levels, 0 (store) to 9 (smallest). 6 suits art; 1 writes a 1280 x 720 frame
  // several times faster at some cost in size (see the image benchmark).
  int compressionLevel = 6;
};

// Encodes an RGBA8 texture as a PNG file (8-bit RGBA). Fails, with the reason, for an empty
// texture, one whose pixel buffer does not hold width * height * 4 bytes, a compression level
// outside 0 to 9, or an encoder failure.
Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture, const PngEncodeOptions& options = {});

// Writes the texture as a PNG file. The file appears whole or not at all: the bytes go to
// a temporary file beside it, which is renamed over `path` once written. On failure it
// gives the reason and leaves any existing file untouched.
Status SavePngFile(const Texture& texture, const std::filesystem::path& path, const PngEncodeOptions& options = {});

// Writes bytes to `path` whole or not at all, as SavePngFile does.
Status WriteFileWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace engine
