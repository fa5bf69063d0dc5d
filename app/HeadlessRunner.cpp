#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"

int RunHeadless(const CommandLine& cl) {
  engine::Engine engine(std::make_unique<engine::FixedStepClock>(cl.dt));
  std::string scene = cl.scene.empty() ? "Demo" : cl.scene;
  if (auto error = engine::SceneManager::LoadSceneNow(scene)) {
    std::fprintf(stderr, "offroad: %s\n", error->c_str());
    return 1;
  }
  long frames = std::max(1L, std::lround(cl.seconds / cl.dt));
  for (long i = 0; i < frames; ++i) engine.Step();
  std::printf("offroad: scene %s ran %ld frames (%.2f s of game time)\n", scene.c_str(), frames,
              engine.time().gameTime);
  return 0;
}
