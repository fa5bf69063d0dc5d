/*
 * Turns command-line items into a house-ad feed file. Run checks the pass phrase, the output
 * option and the presence of items, then takes each argument through parsing, a PNG check,
 * encryption of its store id and WriteFeedItem. Finished items stay in memory until all have
 * succeeded, so a bad one ends the command before anything is written. The feed then goes to a
 * ".part" file, which is renamed over the target.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <utility>

#include "platform/image/PngDecoder.h"
#include "tools/Commands.h"
#include "tools/CommandSupport.h"
#include "tools/FeedTextEncoding.h"
#include "tools/FeedWriting.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "make-feed";

struct ItemSpec {
  std::string kind, storeId, pngFile;
};

// The image size the game's slots of a kind are laid out for; full-screen ads have none.
std::optional<std::pair<int, int>> KindSize(const std::string& kind) {
  if (kind == "#BN") return std::pair{250, 350};
  if (kind == "#IC") return std::pair{200, 200};
  return std::nullopt;
}

// Splits at the first two colons only, so later ones stay in the file name:
// "BN:com.example.app:C:/b.png" gives "#BN", "com.example.app" and "C:/b.png". Kinds are
// case-sensitive, and an empty store id or file name is refused.
std::optional<ItemSpec> ParseItem(const std::string& text) {
  const size_t first = text.find(':');
  // Without a first colon, npos is passed on; searching from npos + 1 would wrap round to position
  // 0.
  const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, first);
  static const std::pair<const char*, const char*> kKinds[] = {{"FS", "#FS"}, {"BN", "#BN"}, {"IC", "#IC"}};
  for (const auto& [name, code] : kKinds)
    if (kind == name) {
      ItemSpec spec{code, text.substr(first + 1, second - first - 1), text.substr(second + 1)};
      if (spec.storeId.empty() || spec.pngFile.empty()) return std::nullopt;
      return spec;
    }
  return std::nullopt;
}

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto phrase = NeedPassPhrase(kName, arguments, err);
  if (!phrase.value) return phrase.exitCode;
  const auto outFile = arguments.Value("--out");
  if (!outFile) {
    PrintUsageError(kName, "--out FILE is required", err);
    return kExitUsage;
  }
  if (arguments.positionals.empty()) {
    PrintUsageError(kName, "give at least one KIND:STORE_ID:PNG_FILE item", err);
    return kExitUsage;
  }
  std::vector<std::string> items;
  for (const std::string& text : arguments.positionals) {
    const auto spec = ParseItem(text);
    if (!spec) {
      PrintUsageError(kName, "'" + text + "' is not KIND:STORE_ID:PNG_FILE with KIND FS, BN or IC", err);
      return kExitUsage;
    }
    std::ifstream in(spec->pngFile, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open has its fail bit set; emptying the buffer lets the size test below
    // report it.
    if (!in.good() && !in.eof()) png.clear();
    // The size is tested first so that the indexed reads stay inside the buffer.
    if (png.size() < 8 || png[0] != 0x89 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') {
      err << "feedtool make-feed: " << spec->pngFile << " cannot be read or is not a PNG file\n";
      return kExitFailure;
    }
    // The game shows an image of another size stretched into its slot: worth a word, not a refusal.
    if (const auto size = KindSize(spec->kind)) {
      // An image that does not decode only misses the size check; its bytes still go into the feed
      // unchanged.
      const auto texture = engine::DecodePng(png);
      if (texture && (texture->width != size->first || texture->height != size->second))
        err << "feedtool make-feed: warning: " << spec->pngFile << " is " << texture->width << "x"
            << texture->height << ", not the " << size->first << "x" << size->second
            << " of its kind; the game stretches it\n";
    }
    // Each call draws a new salt and IV, so the same store id given twice is encoded differently
    // each time.
    const auto id = EncodeFeedText(spec->storeId, *phrase.value, arguments.Has("--obfuscate"));
    if (!id) {
      err << "feedtool make-feed: encryption failed (random generator or key derivation)\n";
      return kExitFailure;
    }
    items.push_back(WriteFeedItem(spec->kind, png, *id));
  }
  const std::string feed = WriteFeed(items);
  // Appending to the target's own path keeps both files in one directory, so the rename does not
  // have to cross file systems.
  const std::string temporary = *outFile + ".part";
  {
    // The inner scope closes the stream before the rename, which Windows can refuse for a file
    // that is still open.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(feed.data(), static_cast<std::streamsize>(feed.size()));
    // Flushing pushes out the buffered bytes, so an error such as a full disk shows here and not
    // after the old feed has been replaced.
    if (!file.flush()) {
      err << "feedtool make-feed: cannot write " << temporary << "\n";
      std::filesystem::remove(temporary);
      return kExitFailure;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, *outFile, ec);
  if (ec) {
    err << "feedtool make-feed: cannot replace " << *outFile << ": " << ec.message() << "\n";
    std::filesystem::remove(temporary, ec);
    return kExitFailure;
  }
  out << "wrote " << items.size() << (items.size() == 1 ? " item (" : " items (") << feed.size()
      << " bytes) to " << *outFile << "\n";
  return kExitOk;
}

}  // namespace

Command MakeFeedCommand() {
  return {kName,
          "build a house-ad feed file from PNG images, kinds and store ids",
          "Usage: feedtool make-feed --pass-file FILE --out FEED [--obfuscate] KIND:STORE_ID:PNG_FILE...\n"
          "\n"
          "Writes the house-ad feed the game downloads: one item per argument, in order.\n"
          "KIND is FS (full screen), BN (250 x 350 banner) or IC (200 x 200 icon). Each store\n"
          "id is encrypted under the pass phrase in FILE; the PNG file is carried as decimal\n"
          "bytes. A BN or IC image of another size is taken with a warning. The feed file is\n"
          "replaced whole or not at all.\n"
          "\n"
          "  --obfuscate   write every K of the encrypted ids as ?-#-? and scatter *_* filler.\n",
          {{"--pass-file", true}, {"--out", true}, {"--obfuscate", false}},
          Run};
}

}  // namespace feedtool
