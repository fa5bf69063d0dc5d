#pragma once
#include <string_view>

namespace engine {

// True for an http: or https: URL (scheme in any case) with a non-empty rest and no
// control characters: the only URLs the game hands to the system.
bool IsOpenableUrl(std::string_view url);

}  // namespace engine
