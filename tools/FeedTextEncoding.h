#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace feedtool {

// A text in the house-ad feed's encrypted form: Base64 of salt, IV and ciphertext with a
// random salt and IV, obfuscated on request. nullopt only if the random generator or the
// key derivation fails.
std::optional<std::string> EncodeFeedText(std::string_view text, std::string_view passPhrase, bool obfuscate);

// Writes every "K" of a Base64 text as "?-#-?" and puts "*_*" filler between characters at
// random places, at least once; the game's reader undoes both. Filler never goes inside a "?-#-?".
std::string ObfuscateFeedText(std::string_view base64, std::uint32_t seed);

}  // namespace feedtool
