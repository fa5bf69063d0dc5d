#pragma once
#include <string>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// Shows a stored reward counter on a label: "{caption} {value}", the value read from the
// player's store under `PrefsKey` (0 while absent).
class RewardTally : public engine::Component {
 public:
  engine::Ref<engine::Text> label;
  std::string PrefsKey;
  std::string caption;

  static void Describe(engine::TypeBuilder<RewardTally>& t);
  void Update() override;
};
