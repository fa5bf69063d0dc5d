/*
 * Hands three component classes to the engine's type registry, each under its own class name.
 */
#include "app/BenchTypes.h"

#include "app/CanvasSwitch.h"
#include "app/ConsoleTail.h"
#include "app/RewardTally.h"

void RegisterBenchTypes() {
  engine::RegisterType<CanvasSwitch>("CanvasSwitch");
  engine::RegisterType<ConsoleTail>("ConsoleTail");
  engine::RegisterType<RewardTally>("RewardTally");
}
