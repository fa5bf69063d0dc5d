/*
 * Turns 16-bit grey samples into a PNG in memory through libspng, and can save that to disk.
 * Saving encodes first, so invalid input never touches the file system, then writes a temporary
 * file and renames it over the target. Failures are reported through the return value, with a
 * reason in the caller's string if one was passed.
 */
#include "platform/image/Grey16PngEncoder.h"

#include <spng.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
// libspng hands over the finished PNG as malloc memory that the caller must release with free, not
// delete.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// `error` may be null, in which case the reason is dropped. Callers returning an optional name T
// explicitly, because `{}` gives nothing to deduce it from.
template <class T>
T Fail(std::string* error, std::string reason, T failed) {
  if (error) *error = std::move(reason);
  return failed;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeGrey16Png(int width, int height,
                                                         std::span<const std::uint16_t> samples,
                                                         std::string* error) {
  using Out = std::optional<std::vector<std::uint8_t>>;
  if (width <= 0 || height <= 0) return Fail<Out>(error, "cannot encode an empty heightmap", {});
  // Both factors are widened before multiplying, so a large width and height do not overflow int.
  const std::size_t expected = std::size_t(width) * std::size_t(height);
  if (samples.size() != expected)
    return Fail<Out>(error,
                     "heightmap of " + std::to_string(width) + " x " + std::to_string(height) + " holds " +
                         std::to_string(samples.size()) + " samples, expected " + std::to_string(expected),
                     {});

  // PNG stores 16-bit samples big-endian.
  std::vector<std::uint8_t> rows(expected * 2);
  for (std::size_t i = 0; i < expected; ++i) {
    rows[2 * i] = static_cast<std::uint8_t>(samples[i] >> 8);
    rows[2 * i + 1] = static_cast<std::uint8_t>(samples[i] & 0xff);
  }

  std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Fail<Out>(error, "the PNG encoder could not start", {});
  // Has to be set before encoding starts; spng_get_png_buffer below depends on it.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<std::uint32_t>(width);
  ihdr.height = static_cast<std::uint32_t>(height);
  ihdr.bit_depth = 16;
  ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
  int rc = spng_set_ihdr(ctx.get(), &ihdr);
  if (rc == 0) rc = spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  if (rc != 0) return Fail<Out>(error, std::string("PNG encoding failed: ") + spng_strerror(rc), {});

  std::size_t length = 0;
  // Ownership passes to `buffer` at once, so it is freed on the error path too. The bytes are then
  // copied into a vector.
  std::unique_ptr<void, FreeDeleter> buffer(spng_get_png_buffer(ctx.get(), &length, &rc));
  if (!buffer || rc != 0) return Fail<Out>(error, std::string("PNG encoding failed: ") + spng_strerror(rc), {});
  const auto* begin = static_cast<const std::uint8_t*>(buffer.get());
  return std::vector<std::uint8_t>(begin, begin + length);
}

bool SaveGrey16PngFile(int width, int height, std::span<const std::uint16_t> samples,
                       const std::filesystem::path& path, std::string* error) {
  auto bytes = EncodeGrey16Png(width, height, samples, error);
  if (!bytes) return false;
  std::filesystem::path temporary = path;
  // Appends to the file name, so map.png becomes map.png.part in the same directory and the rename
  // stays within one file system.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    // Closing flushes what is still buffered, so a full disk may show up only here; the stream
    // must be tested after it.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return Fail(error, "cannot write " + temporary.string(), false);
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  // The temporary is removed on failure, and its own error is ignored so that the rename's reason
  // is the one reported.
  if (ec) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return Fail(error, "cannot replace " + path.string() + ": " + ec.message(), false);
  }
  return true;
}

}  // namespace engine
