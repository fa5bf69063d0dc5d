#pragma once
#include "platform/core/TypeBuilder.h"
#include "platform/ui/Graphics.h"

// Fills the level-complete panel's lines when the panel shows: the coins this level earned
// (the balance now less the balance when the level started) and the time the level took.
// It sits on an object that is active from the level's start, so it sees that start.
class LevelCompleteSummary : public engine::Component {
 public:
  engine::ObjectRef panel;
  engine::Ref<engine::Text> coinsEarnedText;
  engine::Ref<engine::Text> timeTakenText;

  static void Describe(engine::TypeBuilder<LevelCompleteSummary>& t);
  void Start() override;
  void Update() override;

 private:
  double startedAt_ = 0;
  int coinsAtStart_ = 0;
  bool shown_ = false;
};
