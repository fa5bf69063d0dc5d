#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace pngfixtures {

// Encodes raw samples of any PNG colour type and bit depth, so tests can make the
// kinds of files the game's own encoder never writes. `samples` are packed as the
// PNG stores them (rows of width * channels * depth bits, each row byte-aligned).
struct RawImage {
  std::uint32_t width = 0, height = 0;
  std::uint8_t colorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  std::uint8_t bitDepth = 8;
  std::vector<std::uint8_t> samples;
  std::vector<std::uint8_t> palette;       // RGB triples, for colour type 3
  std::vector<std::uint8_t> paletteAlpha;  // tRNS entries, for colour type 3
};
std::vector<std::uint8_t> Encode(const RawImage& image);

// The CRC-32 that PNG chunks carry.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

// A signature plus an IHDR chunk claiming the given size (valid checksum), then a tiny
// IDAT and IEND: a file whose header alone asks for a huge allocation.
std::vector<std::uint8_t> HeaderClaiming(std::uint32_t width, std::uint32_t height);

}  // namespace pngfixtures
