#include "gameplay/RouteGoal.h"

#include "gameplay/Checkpoints.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"

engine::GameObject* ActiveLevel(const GameManager& controller) {
  for (const engine::ObjectRef& level : controller.Levels)
    if (engine::GameObject* root = level.Get(); root && root->activeInHierarchy()) return root;
  return nullptr;
}

engine::GameObject* NextRouteGoal(const GameManager& controller) {
  engine::GameObject* level = ActiveLevel(controller);
  if (!level) return nullptr;
  // Passed checkpoints are inactive, so the chain is looked for among inactive objects too.
  if (const auto* checkpoint = level->GetComponentInChildren<Checkpoints>(true))
    if (engine::GameObject* chain = checkpoint->cp.Get()) {
      const auto& gates = chain->children();
      const int next = controller.cp_count;
      if (next >= 0 && next < static_cast<int>(gates.size()) && gates[next]->activeInHierarchy())
        return gates[next];
    }
  const auto* finish = level->GetComponentInChildren<FinishLevel>();
  return finish ? &finish->gameObject() : nullptr;
}
