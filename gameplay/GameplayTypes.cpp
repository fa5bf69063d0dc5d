#include "gameplay/GameplayTypes.h"

#include "gameplay/GameManager.h"
#include "gameplay/Timer.h"

void RegisterGameplayTypes() {
  engine::RegisterType<GameManager>("GameManager");
  engine::RegisterType<Timer>("Timer");
}
