/*
 * Loads a feed from a file or URL, decodes it with the game's own classes and lists its ads. Run
 * gets the phrase and source from the arguments, Fetch returns the body, and FeedDecoder splits it
 * into items. For each item the store id is decrypted and the image decoded, and a failure of
 * either is noted in that item's line. The exit code is settled after the listing, so the ads that
 * were decoded are shown even when the command fails.
 */
#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>
#include <thread>

#include "build_settings.h"
#include "houseads/FeedDecoder.h"
#include "houseads/NewCrypt.h"
#include "houseads/Secure.h"
#include "houseads/UrlEncoding.h"
#include "platform/image/PngDecoder.h"
#include "platform/net/HttpClient.h"
#include "tools/Commands.h"
#include "tools/CommandSupport.h"

namespace feedtool {
namespace {

constexpr std::string_view kName = "read-feed";

bool IsUrl(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

std::optional<std::string> Fetch(const std::string& source, std::ostream& err) {
  if (!IsUrl(source)) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      err << "feedtool read-feed: cannot read " << source << "\n";
      return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  auto request = engine::Http().Get(source);
  // Blocks until the request is done, polling the client itself; the short sleep keeps the wait
  // from using a whole core.
  while (!request->IsDone()) {
    engine::Http().Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!request->Result().Succeeded()) {
    err << "feedtool read-feed: " << source << ": " << request->Result().error << "\n";
    return std::nullopt;
  }
  return request->Result().body;
}

// Whatever is neither "#FS" nor "#BN" gets the icon name.
const char* KindName(const std::string& kind) {
  if (kind == "#FS") return "FullScreen";
  if (kind == "#BN") return "Banner250x350";
  return "Icon200x200";
}

int Run(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  const auto input = NeedPhraseAndText(kName, arguments, err);
  if (!input.value) return input.exitCode;
  // Both names refer to data inside input, so input has to stay alive for the rest of the
  // function.
  const auto& [phrase, source] = *input.value;
  const auto body = Fetch(source, err);
  if (!body) return kExitFailure;
  const DecodedFeed feed = FeedDecoder::Decode(FeedDecoder::ReadBody(*body));
  size_t decrypted = 0;
  for (const FeedItem& item : feed.items) {
    // The substitution has to be undone first, since the filler and the "?-#-?" marks are not part
    // of the Base64 text.
    const auto id = Secure::Decrypt(NewCrypt::RemoveSubstitution(item.encryptedId), phrase);
    if (id.text) ++decrypted;
    const auto texture = engine::DecodePng(item.imageBytes);
    out << KindName(item.kind) << " ";
    if (id.text)
      out << *id.text;
    else
      out << "(store id does not decrypt: " << id.failure << ")";
    if (texture)
      out << " " << texture->width << "x" << texture->height;
    else
      out << " (not a PNG)";
    if (id.text)
      out << " https://" << build_settings::kStoreHost
          << "/store/apps/details?id=" << PercentEncode(*id.text);
    else
      out << " (no link)";
    out << "\n";
  }
  // The checks below are independent: a feed that stops at item 2, with neither earlier id
  // decrypting, gets two messages and one exit code of 1.
  int exitCode = kExitOk;
  if (feed.stop) {
    err << "feedtool read-feed: the decoding stops at item " << feed.stop->itemIndex << ": "
        << feed.stop->reason << "\n";
    exitCode = kExitFailure;
  }
  // Not one link would work in the game: most likely the feed was made with another pass phrase.
  if (!feed.items.empty() && decrypted == 0) {
    err << "feedtool read-feed: no store id decrypts with this pass phrase (was the feed made with another "
           "pass "
           "file?)\n";
    exitCode = kExitFailure;
  }
  // An empty list caused by a stop has already been explained above, so this message is kept for a
  // feed that decoded to the end.
  if (feed.items.empty() && !feed.stop) {
    err << "feedtool read-feed: the feed holds no ads\n";
    exitCode = kExitFailure;
  }
  return exitCode;
}

}  // namespace

Command ReadFeedCommand() {
  return {kName,
          "decode a house-ad feed file or URL and list its ads",
          "Usage: feedtool read-feed --pass-file FILE FEED_FILE|URL\n"
          "\n"
          "Decodes the feed as the game does and prints one line per ad: kind, store id,\n"
          "image width x height and store link. Where the decoding stops, it says at which\n"
          "item (counted from 0) and why, and exits 1. It also exits 1 when the feed holds no\n"
          "ads, or when no store id in it decrypts with the pass phrase in FILE.\n",
          {{"--pass-file", true}},
          Run};
}

}  // namespace feedtool
