#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace feedtool {

// An ad unit id in its encoded form: Base64 of salt, IV and ciphertext, with a random
// salt and IV. nullopt only if the random generator or the key derivation fails.
std::optional<std::string> EncodeId(std::string_view id, std::string_view passPhrase);

}  // namespace feedtool
