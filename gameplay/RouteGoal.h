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

 private:
  void Find(engine::GameObject& level);

  engine::ObjectRef level_;
  engine::ObjectRef chain_;
  engine::ObjectRef finish_;
};
