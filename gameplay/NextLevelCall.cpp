/*
 * Carries a request for the menu's level map across a scene change. Update serves it as soon as a
 * different menu controller appears, and the delayed call repeats it and destroys the holder.
 */
#include "gameplay/NextLevelCall.h"

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"

void NextLevelCall::Describe(engine::TypeBuilder<NextLevelCall>& t) {
  // This name must match the string Schedule passes to Invoke.
  t.Op("CallNextLevel", &NextLevelCall::CallNextLevel);
}

void NextLevelCall::Schedule(float delaySeconds) {
  engine::GameObject* holder = engine::GameObject::Create("NextLevelCall");
  engine::DontDestroyOnLoad(holder);
  holder->AddComponent<NextLevelCall>()->Invoke("CallNextLevel", delaySeconds);
}

// Kept only for comparison, never dereferenced; null makes any later controller count as new.
void NextLevelCall::Start() { menuAtSchedule_ = MenuManager::instance.Get(); }

void NextLevelCall::Update() {
  MenuManager* menu = MenuManager::instance.Get();
  if (shownEarly_ || !menu || menu == menuAtSchedule_) return;
  shownEarly_ = true;
  menu->NextLevel();
}

// The menu controller is the one that started last, if its scene is still loaded.
void NextLevelCall::CallNextLevel() {
  engine::Destroy(&gameObject());
  if (MenuManager* menu = MenuManager::instance.Get()) menu->NextLevel();
}
