#pragma once
#include "platform/core/TypeBuilder.h"

// The Escape key and a phone's back button in a level: while the level is played they pause it,
// and on the pause panel they resume it, as the pause and resume controls do. On the level-complete
// and game-over cards they go back to the main menu, as those cards' "Main menu" does; they never
// pause an ended level. While a full-screen advert is up they do nothing.
class BackKey : public engine::Component {
 public:
  static void Describe(engine::TypeBuilder<BackKey>& t);
  void Update() override;
};
