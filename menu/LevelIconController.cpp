#include "menu/LevelIconController.h"

#include "menu/Prefs.h"
#include "menu/PrefsKeys.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Controls.h"

void LevelIconController::Describe(engine::TypeBuilder<LevelIconController>& t) {
  t.Field("level", &LevelIconController::level);
}

void LevelIconController::Start() { n = Prefs::GetInt(PrefsKeys::RoboLevelCompleted, 1); }

void LevelIconController::Update() {
  auto* button = GetComponent<engine::Button>();
  if (level > n) {
    if (button) button->interactable = false;
    return;
  }
  if (button) button->interactable = true;
  const auto& children = gameObject().children();
  if (children.size() > 1) children[1]->SetActive(false);
  if (!children.empty()) children[0]->SetActive(true);
}
