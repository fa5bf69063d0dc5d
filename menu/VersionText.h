#pragma once
#include "platform/core/TypeBuilder.h"

// Shows the game's version ("v0.9.0", from the build) in the Text beside it, as the title
// screen's corner does, so that a player reporting a problem can say which build it was.
class VersionText : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<VersionText>&) {}
  void Awake() override;
};
