#pragma once
#include "platform/core/GameObject.h"

class GameManager;

// Where the player's route leads next in the level being played: the chain's checkpoint at the
// controller's cp_count while it is active, else (every checkpoint passed, or a level without a
// chain) the level's finish zone; nothing when no level is active or it has neither. The level's
// chain and finish zone are looked up once per level, not every frame.
class RouteGoal {
 public:
  engine::GameObject* Next(const GameManager& controller);
  // What Next found in the level it looked at last: its root, its chain of checkpoints and its
  // finish zone (each null when absent).
  engine::GameObject* level() const { return level_.Get(); }
  engine::GameObject* chain() const { return chain_.Get(); }
  engine::GameObject* finish() const { return finish_.Get(); }

 private:
  void Find(engine::GameObject& level);

  engine::ObjectRef level_;
  engine::ObjectRef chain_;
  engine::ObjectRef finish_;
};
