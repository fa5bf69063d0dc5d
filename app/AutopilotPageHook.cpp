// The browser build's counterpart of --autopilot, for the browser test: the page calls
// offroad_start_autopilot() while a level is playing, and the same Autopilot the desktop's
// headless runs use drives the selected vehicle along the level's route. The level then ends
// through the game's own flow (the finish zone, the level-complete panel, the coins and the best
// time written to the player's store), exactly as when a player drives it. Returns 1 when the
// autopilot took the wheel, 0 when no level is playing.
#include <emscripten.h>

#include "gameplay/Autopilot.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"

extern "C" EMSCRIPTEN_KEEPALIVE int offroad_start_autopilot() {
  GameManager* game = GameManager::instance.Get();
  if (!game || !game->selectedVehicle.Get() || engine::GameObject::Find("Autopilot")) return 0;
  // Part of the level's scene: leaving the level ends the drive.
  engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  return 1;
}
