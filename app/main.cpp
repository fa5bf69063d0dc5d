/*
 * Turns the command line into one run and its exit code: 2 when it cannot be parsed, 1 for
 * unusable folders, 0 after help or version, otherwise the runner's own. Component types and the
 * assets folder are set up before any runner starts.
 */
#include <cstdio>

#include "build_settings.h"

#include "app/AdsDemo.h"
#include "app/CommandLine.h"
#include "app/DisplayEnvironment.h"
#include "app/HeadlessRunner.h"
#include "app/InstalledAssets.h"
#include "app/RegisterTypes.h"
#include "app/WindowRunner.h"
#include "platform/scene/SceneManager.h"

int main(int argc, char** argv) {
  auto cl = ParseCommandLine(argc, argv);
  if (!cl) {
    std::fprintf(stderr, "offroad: %s\n%s", cl.error().c_str(), UsageText());
    return 2;
  }
  if (cl->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (cl->version) {
    std::printf("offroad %s\n", build_settings::kVersion);
    return 0;
  }
  // Comes after help and version, so those answer even when a folder is unusable.
  if (const engine::Status usable = CheckFolders(*cl); !usable) {
    std::fprintf(stderr, "offroad: %s\n", usable.error().c_str());
    return 1;
  }
  RegisterAllTypes();
  // --assets first; else an installed game's own; else the build's (the source tree's).
  if (cl->assetsDir) {
    engine::SceneManager::SetAssetsFolder(*cl->assetsDir);
  } else if (auto installed = InstalledAssetsFolder()) {
    engine::SceneManager::SetAssetsFolder(*installed);
  }
  // Tested before the plain headless run, which would otherwise take this case too.
  if (cl->headless && cl->adsDemo) return RunAdsDemo(*cl);
  if (cl->headless) return RunHeadless(*cl);
  SkipUnreachableWayland();
  return RunWindow(*cl);
}
