/*
 * Turns RGBA8 textures into PNG bytes and puts bytes on disk without exposing a half-written file.
 * EncodePng checks the texture and options before handing the buffer to libspng; SavePngFile
 * chains it to WriteFileWhole, so an encoding failure never touches the disk.
 */
#include "platform/image/PngEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/image/SpngHandles.h"

namespace engine {
Result<std::vector<std::uint8_t>> EncodePng(const Texture& texture, const PngEncodeOptions& options) {
  if (texture.width <= 0 || texture.height <= 0)
    return Fail("cannot encode an empty texture");
  // The sides are known to be positive here, so the casts cannot wrap; a 2 x 3 texture must hold 2
  // * 3 * 4 = 24 bytes.
  const std::size_t expected = std::size_t(texture.width) * std::size_t(texture.height) * 4;
  if (texture.pixels.size() != expected)
    return Fail("texture of " + std::to_string(texture.width) + " x " + std::to_string(texture.height) +
                         " holds " + std::to_string(texture.pixels.size()) + " bytes, expected " +
                         std::to_string(expected));

  // EncodeImage reads a negative level as "keep the default", so -1 has to be stopped here to
  // count as an error.
  if (options.compressionLevel < 0 || options.compressionLevel > 9)
    return Fail("compression level must be 0 to 9, got " + std::to_string(options.compressionLevel));

  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(texture.width);
  ihdr.height = static_cast<std::uint32_t>(texture.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  return spng::EncodeImage(ihdr, texture.pixels, SPNG_FMT_PNG, options.compressionLevel);
}

Status SavePngFile(const Texture& texture, const std::filesystem::path& path, const PngEncodeOptions& options) {
  Result<std::vector<std::uint8_t>> bytes = EncodePng(texture, options);
  if (!bytes) return Fail(bytes.error());
  return WriteFileWhole(path, *bytes);
}

Status WriteFileWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::filesystem::path temporary = path;
  // Appended to the full name (car.png becomes car.png.part), which keeps the temporary in the
  // target's directory.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below sees a late write error as well as a
    // failed open, before the rename.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Fail("cannot write " + temporary.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail("cannot replace " + path.string() + ": " + ec.message());
  }
  return {};
}

}  // namespace engine
