#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The level's countdown on the HUD. Level set-up writes the level's time limit into
// `minutes` and `seconds` before the timer's first frame.
class Timer : public engine::Component {
 public:
  engine::Ref<engine::Text> CounterText;
  float seconds = 0;
  float minutes = 0;
  bool timeOver = false;

  static void Describe(engine::TypeBuilder<Timer>& t);
  void Update() override;

 private:
  bool Once = false;
};
