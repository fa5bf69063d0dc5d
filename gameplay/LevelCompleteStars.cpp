/*
 * Polls the level-complete panel every frame and decides separately when its card and its star row
 * may show. The run's recorder gates both: the card waits for annotated(), the stars for
 * finished().
 */
#include "gameplay/LevelCompleteStars.h"

#include "gameplay/BestRunRecorder.h"
#include "gameplay/GameManager.h"
#include "menu/LevelStars.h"
#include "menu/RunState.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerStore.h"

void LevelCompleteStars::Describe(engine::TypeBuilder<LevelCompleteStars>& t) {
  t.Field("panel", &LevelCompleteStars::panel)
      .Field("card", &LevelCompleteStars::card)
      .Field("stars", &LevelCompleteStars::stars)
      .Field("parTimes", &LevelCompleteStars::parTimes);
}

void LevelCompleteStars::Start() {
  // Read once, so the stars belong to the level this scene started with.
  level_ = RunState::Current().level;
  if (engine::GameObject* row = stars.Get()) row->SetActive(false);
}

void LevelCompleteStars::Update() {
  engine::GameObject* row = stars.Get();
  if (!row) return;
  GameManager* controller = GameManager::instance.Get();
  const BestRunRecorder* recorder = controller ? controller->gameObject().GetComponent<BestRunRecorder>() : nullptr;
  const bool panelUp = panel && panel->activeInHierarchy();
  const bool up = panelUp && recorder && recorder->finished();
  if (engine::GameObject* c = card.Get()) {
    // Hidden while the panel is down too, so that it is hidden in the frame the panel comes up.
    const bool whole = panelUp && (!recorder || recorder->annotated());
    if (c->activeSelf() != whole) c->SetActive(whole);
  }
  if (!up) {
    if (row->activeSelf()) row->SetActive(false);
    shown_ = -1;
    return;
  }
  const size_t index = static_cast<size_t>(level_ - 1);
  // Level 3 reads entry 2. A level below 1 or past the list gets a default Vector2 instead of an
  // out-of-range read.
  const engine::Vector2 par = level_ >= 1 && index < parTimes.size() ? parTimes[index] : engine::Vector2{};
  shown_ = StarCount(engine::PlayerBestRuns().BestTime(level_), par.x, par.y);
  ShowStars(*row, shown_, kStarDimOnDark);
  if (!row->activeSelf()) row->SetActive(true);
}
