#include "menu/LevelIconController.h"

#include <string>

#include "menu/LevelStars.h"
#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "menu/RunTimeText.h"
#include "platform/core/GameObject.h"
#include "platform/store/PlayerStore.h"
#include "platform/ui/Controls.h"

void LevelIconController::Describe(engine::TypeBuilder<LevelIconController>& t) {
  t.Field("level", &LevelIconController::level)
      .Field("bestTime", &LevelIconController::bestTime)
      .Field("stars", &LevelIconController::stars)
      .Field("parTimes", &LevelIconController::parTimes);
}

void LevelIconController::Start() {
  // The default of 1 keeps level 1 open before any progress is stored.
  n = Prefs::GetInt(PrefsKeys::RoboLevelCompleted, 1);
  best_ = engine::PlayerBestRuns().BestTime(level);
}

void LevelIconController::Update() {
  auto* button = GetComponent<engine::Button>();
  ShowBestTime(level <= n);
  ShowStarRow(level <= n);
  if (level > n) {
    if (button) button->interactable = false;
    return;
  }
  if (button) button->interactable = true;
  const auto& children = gameObject().children();
  if (children.size() > 1) children[1]->SetActive(false);
  if (!children.empty()) children[0]->SetActive(true);
}

void LevelIconController::ShowBestTime(bool open) {
  engine::Text* text = bestTime.Get();
  if (!text) return;
  const std::string shown = open && best_ ? RunTimeText(*best_) : "";
  // The label is written only when its text differs, so repeated updates leave it alone.
  if (text->text != shown) text->text = shown;
}

void LevelIconController::ShowStarRow(bool open) {
  engine::GameObject* row = stars.Get();
  if (!row) return;
  if (row->activeSelf() != open) row->SetActive(open);
  if (open) ShowStars(*row, StarCount(best_, parTimes.x, parTimes.y), kStarDimOnLight);
}
