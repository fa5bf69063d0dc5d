#include "menu/MenuBackKey.h"

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiInput.h"

namespace {
bool Shown(const engine::ObjectRef& o) { return o && o->activeInHierarchy(); }
}  // namespace

void MenuBackKey::Describe(engine::TypeBuilder<MenuBackKey>& t) {
  t.Field("settingsPanel", &MenuBackKey::settingsPanel);
}

void MenuBackKey::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || engine::UiInput::blocked()) return;
  MenuManager* menu = MenuManager::instance.Get();
  if (!menu || Shown(menu->loadingPanel)) return;
  if (Shown(settingsPanel)) {
    settingsPanel->SetActive(false);
    menu->Back();
  } else if (Shown(menu->vehicleSelectionPanel) || Shown(menu->levelSelectionPanel)) {
    menu->Back();
  }
}
