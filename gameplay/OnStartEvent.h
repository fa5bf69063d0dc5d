#pragma once
#include "platform/core/Event.h"
#include "platform/core/TypeBuilder.h"

// Fires its scene-wired event DelayAfterStart seconds of game time after the scene starts.
class OnStartEvent : public engine::Component {
 public:
  engine::Event OnStart;
  float DelayAfterStart = 0;

  static void Describe(engine::TypeBuilder<OnStartEvent>& t);
  void Start() override;

 private:
  engine::Routine FireAfterDelay();
};
