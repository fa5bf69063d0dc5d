#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/store/BestRunTable.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreOptions.h"
#include "platform/store/UpgradeTable.h"

namespace engine {

// The name of the store file inside the player's data folder.
inline constexpr const char* kPlayerStoreFileName = "player.db";

// Opens the store in the player's data folder (see PlayerDataDirectory; `dataFolder` is the
// runner's --data-dir) and makes it the current player store. The folder is created when missing.
// When no folder can be found, the store keeps its values in memory for the run (logged).
KeyValueStore& OpenPlayerStore(const std::optional<std::filesystem::path>& dataFolder,
                               StoreOptions options = {});

// The current player store. Before OpenPlayerStore or SetPlayerStore it is a store in memory
// (a warning is logged once), so nothing written is kept.
KeyValueStore& PlayerStore();

// The player's best runs, in the same file as the player store (OpenPlayerStore opens both). Before
// that, or when the store keeps its values in memory, they are kept in memory.
BestRunTable& PlayerBestRuns();
// Installs `runs` as the player's best runs (null: back to none) and hands back the previous ones.
std::unique_ptr<BestRunTable> SetPlayerBestRuns(std::unique_ptr<BestRunTable> runs);

// The player's vehicle upgrades, in the same file as the player store (OpenPlayerStore opens it).
// Before that, or when the store keeps its values in memory, they are kept in memory.
UpgradeTable& PlayerUpgrades();
// Installs `upgrades` as the player's upgrades (null: back to none) and hands back the previous ones.
std::unique_ptr<UpgradeTable> SetPlayerUpgrades(std::unique_ptr<UpgradeTable> upgrades);

// Installs `store` as the current player store (null: back to none) and hands back the previous one.
std::unique_ptr<KeyValueStore> SetPlayerStore(std::unique_ptr<KeyValueStore> store);

}  // namespace engine
