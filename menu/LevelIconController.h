#pragma once
#include <optional>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// A level icon of the level map: open (pressable, lock mark hidden) when its level is at most
// the highest open level read at start-up, closed (not pressable, children untouched) otherwise.
// Child 0 is the open look, child 1 the lock mark; the icon is authored locked. An open icon's
// `bestTime` shows the level's best time in any vehicle, read at start-up ("01:02.3"); a closed
// icon's, and one of a level without a run, shows nothing.
class LevelIconController : public engine::Component {
 public:
  int level = 0;
  engine::Ref<engine::Text> bestTime;

  static void Describe(engine::TypeBuilder<LevelIconController>& t);
  void Start() override;
  void Update() override;

 private:
  void ShowBestTime(bool open);

  int n = 1;
  std::optional<float> best_;
};
