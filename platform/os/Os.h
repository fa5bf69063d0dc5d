#pragma once
#include <string>
#include <vector>

namespace engine {

// Operating-system services: opening a URL, the app's identifier, quitting.
// Main thread only.
class Os {
 public:
  // Record: opened URLs are only remembered (tests, headless runs; the default).
  // Launch: they are handed to the system's URL opener as well (the desktop app).
  enum class UrlMode { Record, Launch };
  static void SetUrlMode(UrlMode mode);
  static UrlMode GetUrlMode();

  // Opens an http or https URL. Anything else (another scheme, control characters,
  // an empty text) is refused with a warning in the debug log and not recorded.
  // In Launch mode the opener runs as its own process, given the URL as its one
  // argument, with no shell in between. Returns false when refused or the opener could
  // not be started.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& RecordedUrls();
  static void ClearRecordedUrls();

  // The program that opens URLs in Launch mode, found on PATH; "xdg-open" by default.
  static void SetUrlOpener(std::string program);
  // The argument list the opener is started with: the program, then the URL, whole.
  static std::vector<std::string> UrlOpenerArguments(const std::string& url);

  // The app's package identifier, a build setting.
  static std::string ApplicationIdentifier();

  // Asks the runner to end the app after the current frame; the runner reads the flag.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace engine
