#pragma once
#include "platform/core/TypeBuilder.h"

// A level icon of the level map: open (pressable, lock mark hidden) when its level is at most
// the highest open level read at start-up, closed (not pressable, children untouched) otherwise.
// Child 0 is the open look, child 1 the lock mark; the icon is authored locked.
class LevelIconController : public engine::Component {
 public:
  int level = 0;

  static void Describe(engine::TypeBuilder<LevelIconController>& t);
  void Start() override;
  void Update() override;

 private:
  int n = 1;
};
