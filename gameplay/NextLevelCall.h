#pragma once
#include "platform/core/TypeBuilder.h"

// Holds the level-map request that `Next` makes of the menu: it lives on an object that
// survives the scene change, runs `NextLevel` on the menu controller once the delay has
// passed, and then removes itself. With no menu controller by then it does nothing. So that the
// title screen never shows in between, it also runs `NextLevel` in the menu's first frame, as
// soon as a new menu controller has started (the call is the same panels again when it is due).
class NextLevelCall : public engine::Component {
 public:
  static constexpr float kDelaySeconds = 0.5f;

  // Makes the surviving object and schedules the call `delaySeconds` of game time from now.
  static void Schedule(float delaySeconds);

  static void Describe(engine::TypeBuilder<NextLevelCall>& t);
  void Start() override;
  void Update() override;

 private:
  void CallNextLevel();

  const void* menuAtSchedule_ = nullptr;  // the controller of the menu before the level, if any
  bool shownEarly_ = false;
};
