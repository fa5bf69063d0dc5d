#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include "app/AdsRuntime.h"
#include "app/AdsView.h"
#include "app/FirstScene.h"
#include "app/PlayerData.h"
#include "platform/core/Engine.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/store/PlayerStore.h"

int RunHeadless(const CommandLine& cl) {
  // The store opens before the first scene loads: the level scene reads it as it is created.
  OpenPlayerData(cl.dataDir);
  int exitCode = 0;
  {
    std::string adsError;
    auto ads = AdsRuntime::Load(adsError);
    if (!ads) {
      std::fprintf(stderr, "offroad: %s\n", adsError.c_str());
      engine::SetPlayerStore(nullptr);
      return 1;
    }
    ads->SetAutoClose(kHeadlessAutoCloseSeconds);
    engine::Engine engine(std::make_unique<engine::FixedStepClock>(cl.dt));
    KeepPlayerDataDurable(engine);
    ads->AttachTo(engine);
    AdsView adsView(ads->sdk());
    adsView.AttachTo(engine);
    engine::Canvas::SetScreenSize(cl.width, cl.height);
    std::string scene = cl.scene.empty() ? kFirstScene : cl.scene;
    if (auto error = engine::SceneManager::LoadSceneNow(scene)) {
      std::fprintf(stderr, "offroad: %s\n", error->c_str());
      exitCode = 1;
    } else {
      long frames = std::max(1L, std::lround(cl.seconds / cl.dt));
      for (long i = 0; i < frames; ++i) engine.Step();
      auto shotError = cl.screenshot ? engine::SaveScreenshot(*cl.screenshot, cl.width, cl.height) : std::nullopt;
      if (shotError) {
        std::fprintf(stderr, "offroad: screenshot: %s\n", shotError->c_str());
        exitCode = 1;
      }
      std::printf("offroad: scene %s ran %ld frames (%.2f s of game time)\n", scene.c_str(), frames,
                  engine.time().gameTime);
    }
  }
  // Closing commits what the objects' destroy handlers wrote after the quit flush.
  engine::SetPlayerStore(nullptr);
  return exitCode;
}
