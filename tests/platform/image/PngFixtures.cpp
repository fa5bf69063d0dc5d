/*
 * Builds PNG bytes for tests in two ways: through libspng for real images, and by hand, chunk by
 * chunk, for a file whose header claims a size its data doesn't back. The hand-made path computes
 * its own checksums, so a decoder can't refuse the header for a bad CRC and has to deal with the
 * claimed size.
 */
#include "tests/platform/image/PngFixtures.h"

#include <spng.h>

#include <bit>
#include <cstdlib>
#include <utility>
#include <stdexcept>

namespace pngfixtures {

std::vector<std::uint8_t> Encode(const RawImage& image) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = image.width;
  ihdr.height = image.height;
  ihdr.bit_depth = image.bitDepth;
  ihdr.color_type = image.colorType;
  spng_set_ihdr(ctx, &ihdr);
  // libspng checks the palette against the header and the alpha entries against the palette, so
  // the order is header, palette, alpha.
  if (!image.palette.empty()) {
    spng_plte plte{};
    plte.n_entries = static_cast<std::uint32_t>(image.palette.size() / 3);
    for (std::uint32_t i = 0; i < plte.n_entries; ++i)
      plte.entries[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2], 0};
    spng_set_plte(ctx, &plte);
  }
  if (!image.paletteAlpha.empty()) {
    spng_trns trns{};
    trns.n_type3_entries = static_cast<std::uint32_t>(image.paletteAlpha.size());
    for (std::size_t i = 0; i < image.paletteAlpha.size(); ++i) trns.type3_alpha[i] = image.paletteAlpha[i];
    spng_set_trns(ctx, &trns);
  }
  // libspng takes 16-bit samples in host byte order; the fixtures are written in PNG's.
  std::vector<std::uint8_t> samples = image.samples;
  // 0xAB, 0xCD becomes 0xCD, 0xAB, which a little-endian machine reads as 0xABCD.
  if (image.bitDepth == 16 && std::endian::native == std::endian::little)
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) std::swap(samples[i], samples[i + 1]);
  int rc = spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  std::size_t length = 0;
  // Ownership of the buffer passes to this function, so it outlives the context and is released
  // with free below.
  void* buffer = rc == 0 ? spng_get_png_buffer(ctx, &length, &rc) : nullptr;
  spng_ctx_free(ctx);
  if (!buffer) throw std::runtime_error(std::string("fixture encoding failed: ") + spng_strerror(rc));
  std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buffer),
                                static_cast<std::uint8_t*>(buffer) + length);
  std::free(buffer);
  return out;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The length counts only the data while the checksum covers type and data, so it starts here. An
  // empty IEND is 4 + 4 + 0 + 4 = 12 bytes.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> HeaderClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  PutU32(ihdr, width);
  PutU32(ihdr, height);
  // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
  // interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PutChunk(out, "IHDR", ihdr);
  PutChunk(out, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace pngfixtures
