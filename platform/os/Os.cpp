#include "platform/os/Os.h"

#include "build_settings.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::vector<std::string>& Opened() {
  static std::vector<std::string> urls;
  return urls;
}

Os::Launcher& TheLauncher() {
  static Os::Launcher launcher;
  return launcher;
}

}  // namespace

void Os::OpenURL(const std::string& url) {
  Opened().push_back(url);
  if (TheLauncher()) TheLauncher()(url);
  else Debug::Log("Os: open URL " + url);
}

const std::vector<std::string>& Os::OpenedUrls() { return Opened(); }
void Os::ClearOpenedUrls() { Opened().clear(); }
void Os::SetUrlLauncher(Launcher launcher) { TheLauncher() = std::move(launcher); }
std::string Os::ApplicationIdentifier() { return build_settings::kAppId; }

}  // namespace engine
