#pragma once
#include <cstddef>

// The build's pass phrase, XOR-masked. Defined in a source generated at configure
// time from OFFROAD_PASS_FILE; read it only through engine::BuildPassPhrase().
namespace engine::pass_phrase_data {
inline constexpr std::size_t kLength = 31;
extern const unsigned char kMasked[kLength];
extern const unsigned char kMask[kLength];
}  // namespace engine::pass_phrase_data
