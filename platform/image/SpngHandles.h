#pragma once
// libspng ownership and error helpers shared by this folder's decoders and encoders.
// Internal to platform/image: it includes libspng's header.
#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace engine::spng {

struct ContextDeleter {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// A buffer libspng allocated with malloc (the encoder's output).
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<void, FreeDeleter>;

// The bytes of a PNG file holding one image as `header` describes it. `format` is how `pixels`
// holds its rows: SPNG_FMT_PNG for 8-bit RGBA, SPNG_FMT_RAW for samples in PNG's own byte order.
// A compressionLevel of -1 keeps libspng's default.
inline Result<std::vector<std::uint8_t>> EncodeImage(spng_ihdr header, std::span<const std::uint8_t> pixels,
                                                     int format, int compressionLevel = -1) {
  Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx) return Fail("the PNG encoder could not start");
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  if (compressionLevel >= 0) spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, compressionLevel);
  int rc = spng_set_ihdr(ctx.get(), &header);
  if (rc == 0)
    rc = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), format, SPNG_ENCODE_FINALIZE);
  if (rc != 0) return Fail(std::string("PNG encoding failed: ") + spng_strerror(rc));
  std::size_t length = 0;
  Buffer buffer(spng_get_png_buffer(ctx.get(), &length, &rc));
  if (!buffer || rc != 0) return Fail(std::string("PNG encoding failed: ") + spng_strerror(rc));
  const auto* begin = static_cast<const std::uint8_t*>(buffer.get());
  return std::vector<std::uint8_t>(begin, begin + length);
}

}  // namespace engine::spng
