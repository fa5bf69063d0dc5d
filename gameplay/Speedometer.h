#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// The HUD's speedometer: `speedText` shows the selected vehicle's speed in whole km/h, the same
// whether it drives forwards or backs up. It reads 0 without a vehicle in play.
class Speedometer : public engine::Component {
 public:
  engine::Ref<engine::Text> speedText;

  static void Describe(engine::TypeBuilder<Speedometer>& t);
  void Update() override;

  // The speed shown, km/h.
  int kmh() const { return kmh_; }

 private:
  int kmh_ = 0;
};
