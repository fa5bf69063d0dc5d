/*
 * Each frame, turns an Escape press into at most one GameManager call, chosen by which panel is
 * showing.
 */
#include "gameplay/BackKey.h"

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"

namespace {
// An unset panel counts as hidden.
bool Shown(const engine::ObjectRef& o) { return o && o->activeInHierarchy(); }
}  // namespace

void BackKey::Describe(engine::TypeBuilder<BackKey>&) {}

void BackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::UiInput::blocked()) return;
  GameManager* level = GameManager::instance.Get();
  if (!level) return;
  // Order matters when panels overlap: with both the pause and play panels active, the press
  // resumes.
  if (Shown(level->levelCompletePanel) || Shown(level->gameOverPanel))
    level->MainMenu();  // the cards' own way back
  else if (Shown(level->pausePanel))
    level->Resume();
  else if (Shown(level->gamePlayPanel))
    level->Pause();
}
