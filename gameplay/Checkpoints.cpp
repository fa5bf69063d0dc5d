#include "gameplay/Checkpoints.h"

#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void Checkpoints::Describe(engine::TypeBuilder<Checkpoints>& t) { t.Field("cp", &Checkpoints::cp); }

// Which checkpoint was entered does not matter, only the controller's counter: the chain shows
// one checkpoint at a time, and a passed one is inactive and cannot fire again.
void Checkpoints::OnTriggerEnter(engine::Collider& /*other*/) {
  GameManager* controller = GameManager::instance.Get();
  engine::GameObject* chain = cp.Get();
  if (!controller || !chain || chain->children().empty()) {
    engine::Debug::LogWarning(
        "Checkpoints: " + gameObject().Path() +
        (!controller ? " has no level controller" : " has no chain of checkpoints in cp"));
    return;
  }
  const int total = static_cast<int>(chain->children().size());
  const int passed = controller->cp_count;
  gameObject().SetActive(false);
  if (passed == total - 1) {
    controller->LevelComplete();
    return;
  }
  controller->cp_count = passed + 1;
  if (controller->cp_count >= 0 && controller->cp_count < total)
    chain->children()[controller->cp_count]->SetActive(true);
}
