#include "gameplay/RouteGoal.h"

#include "gameplay/Checkpoints.h"
#include "gameplay/FinishLevel.h"
#include "gameplay/GameManager.h"

namespace {

// The level content the controller activated: its first active entry of Levels.
engine::GameObject* ActiveLevel(const GameManager& controller) {
  for (const engine::ObjectRef& level : controller.Levels)
    if (engine::GameObject* root = level.Get(); root && root->activeInHierarchy()) return root;
  return nullptr;
}

}  // namespace

engine::GameObject* RouteGoal::Next(const GameManager& controller) {
  engine::GameObject* level = ActiveLevel(controller);
  if (!level) return nullptr;
  if (level_.Get() != level) Find(*level);
  if (engine::GameObject* chain = chain_.Get()) {
    const auto& gates = chain->children();
    const int next = controller.cp_count;
    if (next >= 0 && next < static_cast<int>(gates.size()) && gates[next]->activeInHierarchy()) return gates[next];
  }
  engine::GameObject* finish = finish_.Get();
  return finish && finish->activeInHierarchy() ? finish : nullptr;
}

// Passed checkpoints are inactive, as is the finish zone of a level not yet shown, so both are
// looked for among inactive objects too.
void RouteGoal::Find(engine::GameObject& level) {
  level_ = &level;
  const auto* checkpoint = level.GetComponentInChildren<Checkpoints>(true);
  chain_ = checkpoint ? checkpoint->cp.Get() : nullptr;
  const auto* finish = level.GetComponentInChildren<FinishLevel>(true);
  finish_ = finish ? &finish->gameObject() : nullptr;
}
