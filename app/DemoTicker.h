#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The engine demo's one behaviour: counts seconds on a label with a repeating
// delayed call, and logs each tick.
class DemoTicker : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  float interval = 1;

  static void Describe(engine::TypeBuilder<DemoTicker>& t);
  void Start() override;
  void Tick();

 private:
  int ticks_ = 0;
};

void RegisterAppTypes();
