#pragma once
#include <vector>

#include "platform/core/TypeBuilder.h"

// The stars on the level-complete panel: while the panel is up and the run has been offered to
// the best runs, the `stars` row shows the level's stars from its best time in any vehicle (this
// run's included) against the level's par times (entry L-1 of `parTimes`: level L's three-star and
// two-star times, seconds). The row stays hidden until then. The panel's `card` shows only once its
// lines are all written (the run's time and best included), so that its first picture is whole:
// until then the dimmed level alone shows, for a frame or two.
class LevelCompleteStars : public engine::Component {
 public:
  engine::ObjectRef panel;
  engine::ObjectRef card;
  engine::ObjectRef stars;
  std::vector<engine::Vector2> parTimes;

  static void Describe(engine::TypeBuilder<LevelCompleteStars>& t);
  void Start() override;
  void Update() override;

  int shown() const { return shown_; }

 private:
  int level_ = 0;
  int shown_ = -1;  // the stars on show, -1 while the row is hidden
};
