/*
 * Decides whether a URL may be opened, by scanning its bytes and then matching its scheme.
 */
#include "platform/os/UrlPolicy.h"

#include <cctype>

namespace engine {
namespace {

// `prefix` must be in lower case, since only `text` is folded.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
    if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
  return false;
}

}  // namespace engine
