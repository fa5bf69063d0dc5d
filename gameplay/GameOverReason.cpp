/*
 * Picks the card's reason each time the object is enabled; a missing timer counts as leaving the
 * route.
 */
#include "gameplay/GameOverReason.h"

#include "gameplay/Timer.h"
#include "platform/core/GameObject.h"

void GameOverReason::Describe(engine::TypeBuilder<GameOverReason>& t) {
  t.Field("timer", &GameOverReason::timer);
}

void GameOverReason::OnEnable() {
  const Timer* countdown = timer.Get();
  if (auto* text = GetComponent<engine::Text>())
    text->text = countdown && countdown->timeOver ? kOutOfTime : kOffTheRoute;
}
