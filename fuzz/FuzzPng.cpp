// Feeds arbitrary bytes to the PNG loader the house-ad feed uses for downloaded images.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/image/PngDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto texture = engine::DecodePng(bytes);
  if (texture) {
    if (texture->pixels.size() != std::size_t(texture->width) * std::size_t(texture->height) * 4)
      std::abort();
  } else if (texture.error().empty()) {
    std::abort();  // every refusal carries a reason
  }
  const engine::Texture loaded = engine::LoadPng(bytes);
  if (loaded.pixels.size() != std::size_t(loaded.width) * std::size_t(loaded.height) * 4) std::abort();
  return 0;
}
