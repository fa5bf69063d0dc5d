/*
 * Asks Prefs for the parent card's state once, at start, and opens the card up only on the exact
 * text "Unlocked".
 */
#include "menu/UnlockWeapons.h"

#include "menu/Prefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphics.h"

void UnlockWeapons::Describe(engine::TypeBuilder<UnlockWeapons>& t) {
  t.Field("select", &UnlockWeapons::select).Field("weaponMoney", &UnlockWeapons::weaponMoney);
}

void UnlockWeapons::Start() {
  const engine::GameObject* card = gameObject().parent();
  if (!card) {
    engine::Debug::LogWarning("UnlockWeapons on \"" + gameObject().Path() + "\" is not on a vehicle card");
    return;
  }
  // A card with no stored value reads as "locked" and keeps its lock.
  if (Prefs::GetString(card->name, "locked") != "Unlocked") return;
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(false);
  if (select)
    if (auto* image = select->GetComponent<engine::Image>()) image->SetEnabled(true);
  if (weaponMoney) weaponMoney->SetActive(false);
  // Comes last, because the steps above still use this object's components and references.
  engine::Destroy(&gameObject());
}
