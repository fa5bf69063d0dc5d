#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include "app/AdsRuntime.h"
#include "app/GameSession.h"
#include "platform/os/Os.h"
#include "platform/render/OffscreenRenderer.h"

int RunHeadless(const CommandLine& cl) {
  std::string error;
  auto session = GameSession::Start(cl, std::make_unique<engine::FixedStepClock>(cl.dt), error);
  if (!session) {
    std::fprintf(stderr, "offroad: %s\n", error.c_str());
    return 1;
  }
  session->ads().SetAutoClose(kHeadlessAutoCloseSeconds);
  engine::Engine& engine = session->engine();
  long frames = std::max(1L, std::lround(cl.seconds / cl.dt));
  long ran = 0;
  while (ran < frames && !engine::Os::QuitRequested()) {
    engine.Step();
    ++ran;
  }
  if (cl.screenshot) {
    if (auto shotError = engine::SaveScreenshot(*cl.screenshot, cl.width, cl.height)) {
      std::fprintf(stderr, "offroad: screenshot: %s\n", shotError->c_str());
      return 1;
    }
  }
  std::printf("offroad: scene %s ran %ld frames (%.2f s of game time)\n", session->scene().c_str(), ran,
              engine.time().gameTime);
  return 0;
}
