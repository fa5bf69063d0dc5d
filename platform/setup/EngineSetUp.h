#pragma once
#include <optional>

#include "platform/core/Engine.h"

namespace engine {

// What the program brings to the frame beside the engine's own subsystems; each one left out
// is not registered (the tests' engines have no store, adverts or window).
struct ProgramSubsystems {
  std::optional<Subsystem> adsSdk = std::nullopt;        // "ads sdk": the ads SDK's clock
  std::optional<Subsystem> storeCommit = std::nullopt;   // "store": the player store's writes of the frame
  std::optional<Subsystem> draw = std::nullopt;          // "renderer": the frame drawn and presented
};

// The one place where an engine's subsystems are made and join the frame, for the game and for
// the tests alike. Call it once, right after making the engine and before any scene loads. In
// frame order (FrameSlot):
//   Network        "http"            the HTTP client's polling
//   AdsSdk         "ads sdk"         the program's
//   Input          "input"           the frame's keys and pointers (cleared at the frame's end)
//   UiEvents       "ui"              presses routed to the UI
//   Controls       "drive controls"  the frame's DriveCommand handed to the player's vehicles
//   Physics        "physics"         the physics world's fixed step
//   PhysicsEvents  "physics"         poses for drawing, then the steps' trigger events
//   StoreCommit    "store"           the program's
//   Draw           "renderer"        the program's
void SetUpEngine(Engine& engine, ProgramSubsystems program = {});

}  // namespace engine
