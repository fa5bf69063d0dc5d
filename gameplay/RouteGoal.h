#pragma once

namespace engine {
class GameObject;
}
class GameManager;

// Where the player's route leads next in the level now being played: the chain's checkpoint
// at the controller's cp_count while it is active, else (every checkpoint passed, or a level
// without a chain) the level's finish zone. Nothing when no level is active or it has neither.
engine::GameObject* NextRouteGoal(const GameManager& controller);

// The level content the controller activated: its first active entry of Levels.
engine::GameObject* ActiveLevel(const GameManager& controller);
