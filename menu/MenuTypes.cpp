/*
 * Enters the menu's component classes in the engine's type registry, each under a text name equal
 * to its class name.
 */
#include "menu/MenuTypes.h"

#include "menu/LevelIconController.h"
#include "menu/Loadiing.h"
#include "menu/MenuManager.h"
#include "menu/MenuBackKey.h"
#include "menu/MenuCameraFraming.h"
#include "menu/MenuSettings.h"
#include "menu/UnlockWeapons.h"
#include "menu/UpgradeCard.h"
#include "menu/VersionText.h"

void RegisterMenuTypes() {
  // The string is the registered name and does not follow a class rename by itself. A new menu
  // component needs its own line here.
  engine::RegisterType<MenuManager>("MenuManager");
  engine::RegisterType<LevelIconController>("LevelIconController");
  engine::RegisterType<UnlockWeapons>("UnlockWeapons");
  engine::RegisterType<UpgradeCard>("UpgradeCard");
  engine::RegisterType<Loadiing>("Loadiing");
  engine::RegisterType<MenuBackKey>("MenuBackKey");
  engine::RegisterType<MenuCameraFraming>("MenuCameraFraming");
  engine::RegisterType<MenuSettings>("MenuSettings");
  engine::RegisterType<VersionText>("VersionText");
}
