/*
 * Encodes text for URLs and works out the feed's address. A relative "file:" path is checked and
 * encoded one segment at a time with PercentEncode, while other addresses come back unchanged.
 */
#include "houseads/UrlEncoding.h"

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Reading each char as unsigned keeps c >> 4 within 0 to 15. A space (0x20) becomes "%20".
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> ResolveFeedAddress(std::string_view address, std::string_view assetsDir) {
  constexpr std::string_view kFile = "file:";
  if (!StartsWith(address, kFile) || StartsWith(address, "file://")) return std::string(address);
  const std::string_view path = address.substr(kFile.size());
  if (path.empty() || path.front() == '/') return std::nullopt;
  std::string url = "file://";
  // Slashes in the folder stay separators; other characters are encoded one by one.
  for (char c : assetsDir) url += c == '/' ? std::string("/") : PercentEncode(std::string_view(&c, 1));
  size_t start = 0;
  // The <= gives a trailing slash one more pass: for "a/", start is 2 and the empty last segment
  // is refused.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of("\\%") != std::string_view::npos)
      return std::nullopt;
    url += '/';
    url += PercentEncode(segment);
    start = slash + 1;
  }
  return url;
}
