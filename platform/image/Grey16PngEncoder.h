#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Encodes width x height 16-bit grey samples, rows top to bottom, as a 16-bit greyscale
// PNG (the heightmap format). Returns nullopt, with the reason in `error` when given, for
// an empty size, a sample count other than width * height, or an encoder failure.
std::optional<std::vector<std::uint8_t>> EncodeGrey16Png(int width, int height,
                                                         std::span<const std::uint16_t> samples,
                                                         std::string* error = nullptr);

// Writes the samples as a 16-bit greyscale PNG file, whole or not at all (written beside
// `path` and renamed over it). Returns false, with the reason in `error`, on failure.
bool SaveGrey16PngFile(int width, int height, std::span<const std::uint16_t> samples,
                       const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
