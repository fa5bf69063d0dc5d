#pragma once
#include "platform/core/TypeBuilder.h"

// The Escape key and a phone's back button in the menu: they close the open `settingsPanel`, or
// leave the garage or the level map for the title screen, as those screens' own Back controls do.
// On the title screen, while a level loads and while a full-screen advert is up they do nothing.
class MenuBackKey : public engine::Component {
 public:
  engine::ObjectRef settingsPanel;

  static void Describe(engine::TypeBuilder<MenuBackKey>& t);
  void Update() override;
};
