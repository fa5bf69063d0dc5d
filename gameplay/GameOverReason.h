#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

class Timer;

// The game-over card's reason line. The level ends in game over for one of two reasons, and the
// player should know which: when the card shows, the line reads "Out of time" if the level's
// countdown ran out and "Off the route" otherwise (a failure zone caught the vehicle).
class GameOverReason : public engine::Component {
 public:
  static constexpr const char* kOutOfTime = "Out of time";
  static constexpr const char* kOffTheRoute = "Off the route";

  engine::Ref<Timer> timer;

  static void Describe(engine::TypeBuilder<GameOverReason>& t);
  void OnEnable() override;
};
