/*
 * Keeps the settings, the URL history and the quit flag behind the static Os calls in one object
 * created on first use. A URL must pass IsOpenableUrl, then joins the history and, in Launch mode,
 * goes to LaunchUrlOpener as an argument list; a refused one is logged in escaped form instead.
 * Quit raises a flag that stays up until ClearQuitRequest.
 */
#include "platform/os/Os.h"


#include "build_settings.h"
#include "platform/core/Log.h"
#include "platform/os/UrlLauncher.h"
#include "platform/os/UrlPolicy.h"

namespace engine {
namespace {

struct OsState {
  Os::UrlMode mode = Os::UrlMode::Record;
  std::vector<std::string> recorded;
  std::string opener = "xdg-open";
  bool quitRequested = false;
};

OsState& State() {
  static OsState state;
  return state;
}

// A refused URL may hold line breaks; the log shows them escaped, on one line.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A plain char may be signed: without the cast, UTF-8 bytes from 0x80 up would compare as
    // below 0x20 and be escaped too. A line break, 0x0A, becomes \x0a.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void Os::SetUrlMode(UrlMode mode) { State().mode = mode; }
Os::UrlMode Os::GetUrlMode() { return State().mode; }

bool Os::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Debug::LogWarning("Os: refused to open a URL that is not a plain http(s) address: \"" + Printable(url) +
                      "\"");
    return false;
  }
  OsState& state = State();
  // Recorded before the launch, so a URL whose opener fails to start is in the history too.
  state.recorded.push_back(url);
  if (state.mode == UrlMode::Record) return true;
  return LaunchUrlOpener(UrlOpenerArguments(url));
}

const std::vector<std::string>& Os::RecordedUrls() { return State().recorded; }
void Os::ClearRecordedUrls() { State().recorded.clear(); }

void Os::SetUrlOpener(std::string program) { State().opener = std::move(program); }
std::vector<std::string> Os::UrlOpenerArguments(const std::string& url) { return {State().opener, url}; }

std::string Os::ApplicationIdentifier() { return build_settings::kAppId; }

void Os::Quit() {
  if (!State().quitRequested) Debug::Log("Os: quit requested");
  State().quitRequested = true;
}
bool Os::QuitRequested() { return State().quitRequested; }
void Os::ClearQuitRequest() { State().quitRequested = false; }

}  // namespace engine
