/*
 * Reads a pass phrase from a file and returns it once its length and characters pass, or else a
 * message.
 */
#include "tools/PassFile.h"

#include <fstream>
#include <iterator>

namespace feedtool {

namespace {
constexpr std::size_t kPhraseLength = 31;
}

PassFileResult ReadPassFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, "cannot read the pass file '" + path + "'"};
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return {std::nullopt, "cannot read the pass file '" + path + "'"};
  // CR LF is tried first; otherwise the CR would stay and count as a 32nd character. Only one line
  // break is dropped.
  if (content.ends_with("\r\n")) {
    content.resize(content.size() - 2);
  } else if (content.ends_with('\n')) {
    content.pop_back();
  }
  if (content.size() != kPhraseLength) {
    return {std::nullopt, "the pass file '" + path + "' holds " + std::to_string(content.size()) +
                              " characters; a pass phrase is exactly 31 printable ASCII characters"};
  }
  for (char c : content) {
    // Bytes from 0x80 up fail either way: they are negative where char is signed and above 0x7e
    // where it is not.
    if (c < 0x20 || c > 0x7e) {
      return {std::nullopt, "the pass file '" + path + "' holds a character that is not printable ASCII"};
    }
  }
  return {std::move(content), {}};
}

}  // namespace feedtool
