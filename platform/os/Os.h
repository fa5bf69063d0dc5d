#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Operating-system services. Every opened URL is recorded (tests read the record); the
// desktop app installs a launcher that hands http(s) URLs to the system without a shell.
class Os {
 public:
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& OpenedUrls();
  static void ClearOpenedUrls();
  using Launcher = std::function<void(const std::string&)>;
  static void SetUrlLauncher(Launcher launcher);

  // The app's package identifier, a build setting.
  static std::string ApplicationIdentifier();
};

}  // namespace engine
