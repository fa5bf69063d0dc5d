#pragma once
#include <optional>

#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// A level icon of the level map: open (pressable, lock mark hidden) when its level is at most
// the highest open level read at start-up, closed (not pressable, children untouched) otherwise.
// Child 0 is the open look, child 1 the lock mark; the icon is authored locked. An open icon's
// `bestTime` shows the level's best time in any vehicle, read at start-up ("01:02.3"); a closed
// icon's, and one of a level without a run, shows nothing. An open icon's `stars` row shows the
// stars of that best time against the level's `parTimes` (three-star time, two-star time, seconds):
// three dim stars before a finish; a closed icon's row is hidden.
class LevelIconController : public engine::Component {
 public:
  int level = 0;
  engine::Ref<engine::Text> bestTime;
  engine::ObjectRef stars;
  engine::Vector2 parTimes;

  static void Describe(engine::TypeBuilder<LevelIconController>& t);
  void Start() override;
  void Update() override;

 private:
  void ShowBestTime(bool open);
  void ShowStarRow(bool open);

  int n = 1;
  std::optional<float> best_;
};
