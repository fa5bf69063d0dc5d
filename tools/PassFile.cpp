/*
 * Reads the whole file, drops at most one line break from its end, then checks the length before
 * the characters.
 */
#include "tools/PassFile.h"

#include <fstream>
#include <iterator>

namespace feedtool {

namespace {
constexpr std::size_t kPhraseLength = 31;
}

engine::Result<std::string> ReadPassFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Fail("cannot read the pass file '" + path + "'");
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return engine::Fail("cannot read the pass file '" + path + "'");
  // CR LF is tried first because it also ends in LF; removing only the LF would leave 32
  // characters.
  if (content.ends_with("\r\n")) {
    content.resize(content.size() - 2);
  } else if (content.ends_with('\n')) {
    content.pop_back();
  }
  if (content.size() != kPhraseLength) {
    return engine::Fail("the pass file '" + path + "' holds " + std::to_string(content.size()) +
                        " characters; a pass phrase is exactly 31 printable ASCII characters");
  }
  for (char c : content) {
    // Bytes from 0x80 up fail either way: below 0x20 where char is signed, above 0x7e where it is
    // not.
    if (c < 0x20 || c > 0x7e) {
      return engine::Fail("the pass file '" + path + "' holds a character that is not printable ASCII");
    }
  }
  return content;
}

}  // namespace feedtool
