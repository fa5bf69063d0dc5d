#pragma once
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

// Opens the player's store in the data folder (`dataDir` from --data-dir, else $OFFROAD_DATA_DIR,
// else the per-user folder) and installs it as the process's player store, the one Prefs reads.
engine::KeyValueStore& OpenPlayerData(const std::optional<std::string>& dataDir);

// The "store" subsystem, which makes the player store's writes durable while the engine runs:
// the frame's writes at the end of every frame, and a synced flush when the app is paused and
// when it quits. It looks the store up each time, so it follows whichever store is current.
engine::Subsystem PlayerDataCommit();
