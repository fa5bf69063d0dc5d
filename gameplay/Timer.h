#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The level's countdown on the HUD. Level set-up writes the level's time limit into
// `minutes` and `seconds` before the timer's first frame; the timer counts down in game
// time, shows "MM:SS" on the text of its own object and ends the level in game over once.
// It runs only while its object is active: it sits in the gameplay panel, so the pause
// panel and both end screens stop it.
class Timer : public engine::Component {
 public:
  engine::Ref<engine::Text> CounterText;
  float seconds = 0;
  float minutes = 0;
  bool timeOver = false;

  static void Describe(engine::TypeBuilder<Timer>& t);
  void Start() override;
  void Update() override;

 private:
  void CountDown();
  bool Once = false;  // the game-over call is still to be made
};
